/*
 * Offers creation domains as pill-shaped chips and keeps the limit on how many may be chosen. A
 * chip takes its chosen look when it is made and does not change it on a click; it only calls
 * back, so a new choice shows once the row is built again. Apart from the chips,
 * toggleDomainChoice edits the caller's list and returns whether it changed.
 */
#include "virtual_humans/views/domain_chip.h"

#include "virtual_humans/views/round_badge.h"

#include "kit/feedback/toast.h"
#include "kit/layout/wrap_layout.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QPainter>

#include <algorithm>

namespace mofan {

namespace {
constexpr double kFontSize = typeStep::kBody;
constexpr int kMinWidth = 80;
constexpr int kHeight = 36;
// Free space above and to the right of the pill, into which the badge of a chosen chip reaches.
constexpr int kBadgeRoom = 7;
constexpr int kDomainChipBadgeSize = 16;
constexpr QMargins kDomainChipPadding(spaceStep::kLg, 0, spaceStep::kLg, 0);
constexpr double kDomainChipRadius = 18;
constexpr double kDomainChipTint = 0.12;
constexpr double kDomainChipBorder = 1;
constexpr double kDomainChipChosenBorder = 2;

} // namespace

DomainChip::DomainChip(const DomainOption& option, bool chosen, std::function<void()> onToggle, QWidget* parent)
    : QAbstractButton(parent), chosen_(chosen)
{
    setObjectName(QStringLiteral("domain:") + option.id);
    setCursor(Qt::PointingHandCursor);
    setText(option.name);
    QFont bold = font();
    bold.setPixelSize(kFontSize);
    bold.setWeight(chosen ? QFont::Bold : QFont::Normal);
    setFont(bold);
    // Measured with the weight set above, since bold text usually runs wider and the chip's size
    // is fixed from it.
    const int textWidth = QFontMetrics(bold).horizontalAdvance(option.name);
    // A short name still gets a pill of 80, which makes the whole widget 87 by 43 with the badge's
    // room.
    const int pill = std::max(kMinWidth, textWidth + kDomainChipPadding.left() + kDomainChipPadding.right());
    setFixedSize(pill + kBadgeRoom, kHeight + kBadgeRoom);
    connect(this, &QAbstractButton::clicked, this, onToggle);
    if (chosen) {
        auto* badge = new RoundBadge(RoundBadge::Mark::cross, kDomainChipBadgeSize, this);
        badge->setObjectName(QStringLiteral("domainBadge:") + option.id);
        // In a chip 87 wide the badge starts at 71 and ends 7 beyond the pill's right edge at 80.
        badge->move(width() - kDomainChipBadgeSize, 0);
        // The badge is a button of its own and takes the clicks on it, so it needs the same
        // callback as the chip.
        connect(badge, &QAbstractButton::clicked, this, onToggle);
    }
}

void DomainChip::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Leaves out the badge's room and half a pixel on each side: a widget of 87 by 43 gives a pill
    // of 79 by 35 that starts at 0.5, 7.5.
    const QRectF pill(0.5, kBadgeRoom + 0.5, width() - kBadgeRoom - 1.0, kHeight - 1.0);
    if (chosen_) {
        paintTintedChip(painter, pill, theme.colors.primary, kDomainChipRadius, kDomainChipTint, kDomainChipChosenBorder);
    } else {
        const double side = kDomainChipBorder;
        painter.setPen(QPen(theme.colors.shader5, side));
        painter.setBrush(theme.colorScheme().surface);
        painter.drawRoundedRect(pill.adjusted(side / 2, side / 2, -side / 2, -side / 2), kDomainChipRadius,
                                kDomainChipRadius);
    }
    painter.setPen(chosen_ ? theme.colors.primary : theme.colors.text);
    painter.setFont(font());
    // Centred in the pill and not in the widget, so the badge's room does not shift the name.
    painter.drawText(pill, Qt::AlignCenter, text());
}

QWidget* domainChipRow(const QList<DomainOption>& options, const QList<DomainOption>& chosen,
                       const std::function<void(const DomainOption&)>& onToggle)
{
    auto* row = new QWidget;
    auto* chips = new WrapLayout(DomainChip::kSpacing, DomainChip::kSpacing, row);
    // Each chip's callback holds its own copies of the handler and the option, so it does not
    // depend on the caller's references after this returns.
    for (const DomainOption& option : options)
        chips->addWidget(new DomainChip(option, chosen.contains(option), [onToggle, option] { onToggle(option); }));
    return row;
}

bool toggleDomainChoice(QList<DomainOption>& chosen, const DomainOption& option, QWidget* context)
{
    // Tested before the limit, so that a full choice can still be reduced.
    if (chosen.contains(option)) {
        chosen.removeAll(option);
        return true;
    }
    // At the limit the list stays as it is, and the user is told why.
    if (chosen.size() >= DomainChip::kMaxChosen) {
        showWarningToast(context, QStringLiteral("最多只能选择3个创作领域"));
        return false;
    }
    chosen.append(option);
    return true;
}

} // namespace mofan
