/*
 * Builds a hover target of fixed size around the user's avatar and handles its pointer events from
 * outside. One event filter sits on two plain widgets: on face_ it turns enter, leave and left
 * release into the hover state and the click action, on veil_ it paints the circle. The hover
 * state decides whether veil_, which also carries the emoji sign, is visible above the avatar.
 */
#include "settings/views/settings_avatar_button.h"

#include "kit/hover/hover_tooltip.h"
#include "kit/i18n/localization.h"
#include "kit/icons/svg_icon.h"
#include "kit/images/user_avatar.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/fixed_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kSignSize = 32;
constexpr double kCircleOpacity = 0.8;
constexpr double kCircleOpacityWithoutIcon = 0.5;

} // namespace

SettingsAvatarButton::SettingsAvatarButton(const QString& iconName, const QString& userName,
                                           std::function<void()> onClick, QWidget* parent)
    : QWidget(parent), hasIcon_(!iconName.isEmpty()), onClick_(std::move(onClick))
{
    face_ = new QWidget;
    face_->setFixedSize(kCircleSize, kCircleSize);
    face_->setCursor(Qt::PointingHandCursor);
    face_->installEventFilter(this);
    avatar_ = new UserAvatar(iconName, userName, true, face_);
    avatar_->move((kCircleSize - UserAvatar::kLargeSize) / 2, (kCircleSize - UserAvatar::kLargeSize) / 2);
    // Drawn over the avatar while hovered: the circle and the sign on it.
    veil_ = new QWidget(face_);
    veil_->setFixedSize(kCircleSize, kCircleSize);
    // Showing the veil under the pointer must not change which widget gets the mouse events, so it
    // lets them through.
    veil_->setAttribute(Qt::WA_TransparentForMouseEvents);
    veil_->installEventFilter(this);
    veil_->hide();
    sign_ = new SvgIcon(QStringLiteral("assets/icons/16x/emoji.svg"), QSize(kSignSize, kSignSize),
                        themeOf(this).fixedColors.onFilledButton, veil_);
    // Centred: (56 - 32) / 2 leaves 12 pixels on each side of the sign.
    sign_->move((kCircleSize - kSignSize) / 2, (kCircleSize - kSignSize) / 2);
    tooltip_ = new HoverTooltip(i18n("settings.user.tooltipSelectIcon"), face_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tooltip_);
    setFixedSize(kCircleSize, kCircleSize);
}

void SettingsAvatarButton::click()
{
    if (onClick_)
        onClick_();
}

void SettingsAvatarButton::setHovered(bool hovered)
{
    if (hovered_ == hovered)
        return;
    hovered_ = hovered;
    veil_->setVisible(hovered);
    veil_->raise();
}

bool SettingsAvatarButton::eventFilter(QObject* watched, QEvent* event)
{
    // The circle is painted from the filter, without a subclass; returning true keeps the veil's
    // own paintEvent from running afterwards. The colour is looked up at each paint.
    if (watched == veil_ && event->type() == QEvent::Paint) {
        QPainter p(veil_);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(themeOf(this).colorScheme().primary,
                               hasIcon_ ? kCircleOpacity : kCircleOpacityWithoutIcon));
        p.drawEllipse(veil_->rect());
        return true;
    }
    if (watched == face_) {
        switch (event->type()) {
        case QEvent::Enter:
            setHovered(true);
            break;
        case QEvent::Leave:
            setHovered(false);
            break;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // After a press Qt keeps sending mouse events to the pressed widget, so the release
            // can lie outside the face; dragging off before letting go thus cancels the click.
            if (mouse->button() == Qt::LeftButton && face_->rect().contains(mouse->position().toPoint()))
                click();
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mofan
