/*
 * Builds one row of the user menu as a button that lays out child widgets and itself paints only
 * the background behind them. Entering and leaving with the pointer sets a hover flag, from which
 * both the child colours and the fill are worked out. A palette change recolours the children as
 * well, and a click runs the callback kept in the stored parameters.
 */
#include "shell/header/user_menu_entry.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace mofan {

namespace {

constexpr int kUserMenuEntryIconGap = spaceStep::kLg;
constexpr double kLabelSize = typeStep::kBody;
constexpr int kChevronSize = 10;
const QString kSignOutKey = QStringLiteral("logout");

} // namespace

UserMenuEntry::UserMenuEntry(Params params, QWidget* parent) : QAbstractButton(parent), params_(std::move(params))
{
    // Reads the member, because the constructor's parameter has already been moved from.
    setObjectName(QStringLiteral("userMenuEntry-") + params_.actionKey);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (params_.onTap)
            params_.onTap();
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(params_.inset);
    row->setSpacing(0);
    // The icon, label and chevron are created without a parent; adding them to the row makes this
    // button their parent and owner.
    icon_ = new SvgIcon(params_.icon);
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    row->addSpacing(kUserMenuEntryIconGap);
    GeneralText::Params text;
    text.text = params_.label;
    text.fontSize = kLabelSize;
    text.maxLines = 1;
    label_ = new GeneralText(std::move(text));
    label_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(label_, 1, Qt::AlignVCenter);
    if (params_.showChevron) {
        chevron_ = materialIcon(material::kMenuChevron, kChevronSize);
        chevron_->setMirroredInRtl(true);
        row->addWidget(chevron_, 0, Qt::AlignVCenter);
    }
    // Must come after the icon and label exist, since only the chevron is checked for null there.
    applyColors();
}

bool UserMenuEntry::isSignOut() const
{
    return params_.actionKey == kSignOutKey;
}

QColor UserMenuEntry::background() const
{
    if (!hovered_ || isSignOut())
        return themeOf(this).fixedColors.clear;
    return themeOf(this).fixedColors.menuEntryHover;
}

void UserMenuEntry::applyColors()
{
    const AppTheme& theme = themeOf(this);
    const bool red = isSignOut() && hovered_;
    const QColor body = theme.textTheme.bodyMedium.color;
    // A theme whose body text has no valid colour falls back to the shade colour.
    label_->setColor(red ? theme.fixedColors.signOutHover : (body.isValid() ? body : theme.fixedColors.shade));
    icon_->setColor(red ? theme.fixedColors.signOutHover : QColor());
    if (chevron_)
        chevron_->setColor(theme.fixedColors.menuChevron);
}

void UserMenuEntry::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // The flag has to change before applyColors, which reads it; update() then repaints the
    // background from the same flag.
    hovered_ = true;
    applyColors();
    update();
}

void UserMenuEntry::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    applyColors();
    update();
}

void UserMenuEntry::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void UserMenuEntry::paintEvent(QPaintEvent*)
{
    const QColor fill = background();
    // A fully transparent fill paints nothing, so whatever lies behind the entry shows through.
    if (fill.alpha() == 0)
        return;
    QPainter(this).fillRect(rect(), fill);
}

} // namespace mofan
