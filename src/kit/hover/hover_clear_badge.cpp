/*
 * The button paints its own disc from underMouse() and leaves the cross to a child SvgIcon, whose
 * colour applyTheme() sets at construction and again at each palette change.
 */
#include "kit/hover/hover_clear_badge.h"

#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace mofan {

namespace {
constexpr int kIconSize = 14;
const QString kClearIcon = QStringLiteral("assets/icons/24x/clear");
} // namespace

HoverClearBadge::HoverClearBadge(std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("hoverClearBadge"));
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the badge when the pointer enters or leaves; paintEvent() relies on it, as
    // no handler here calls update() for that.
    setAttribute(Qt::WA_Hover);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    icon_ = new SvgIcon(kClearIcon, QSize(kIconSize, kIconSize));
    layout->addWidget(icon_, 0, Qt::AlignCenter);
    // Uses icon_, so it must come after the icon is made.
    applyTheme();
}

void HoverClearBadge::applyTheme()
{
    icon_->setColor(themeOf(this).colors.hint);
}

void HoverClearBadge::paintEvent(QPaintEvent*)
{
    if (!underMouse())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(themeOf(this).fixedColors.clearBadgeHover);
    p.drawEllipse(rect());
}

void HoverClearBadge::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

} // namespace mofan
