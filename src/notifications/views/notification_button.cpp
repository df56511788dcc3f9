#include "notifications/views/notification_button.h"

#include "notifications/state/notification_cubit.h"
#include "notifications/views/unread_badge.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace mofan {

namespace {
constexpr double kNotificationButtonCornerRadius = 10;
constexpr int kIconSize = 20;
constexpr qint64 kHoverMs = 200;
constexpr int kBadgeInset = spaceStep::kSm; // from the top and the right edge to the badge's dot
constexpr double kNotificationButtonBorderWidth = 1;
constexpr double kBorderOpacity = 0.12;
} // namespace

NotificationButton::NotificationButton(std::shared_ptr<NotificationCubit> cubit, std::function<void()> onTap,
                                       QWidget* parent)
    : TapArea(std::move(onTap), parent), cubit_(std::move(cubit)), hover_(kHoverMs)
{
    setObjectName(QStringLiteral("notificationButton"));
    setFixedSize(kSize, kSize);
    hover_.setOnTick([this] { update(); });
    icon_ = materialIcon(material::kNotificationsNone, kIconSize, QColor(), this);
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon_->move((kSize - kIconSize) / 2, (kSize - kIconSize) / 2);
    badge_ = new UnreadBadge(this);
    badge_->hide();
    restyle();
    if (cubit_) {
        QPointer<NotificationButton> self(this);
        subscription_ = cubit_->listen([self](const NotificationCenterState& state) {
            if (self)
                self->showCount(state.unreadCount);
        });
        showCount(cubit_->state().unreadCount);
    }
}

NotificationButton::~NotificationButton()
{
    subscription_.cancel();
}

void NotificationButton::showCount(std::int64_t unread)
{
    badge_->setCount(unread);
    badge_->setVisible(unread > 0);
    // The dot (not its ring) sits kBadgeInset from the top and the right edge.
    // The wider "99+" is centred on the dot's top right, inside the square,
    // so that it hides little of the bell.
    if (badge_->text().isEmpty()) {
        badge_->move(kSize - kBadgeInset - badge_->width() + UnreadBadge::kRing, kBadgeInset - UnreadBadge::kRing);
    } else {
        const QSize size = badge_->size();
        const int left = std::min(kSize - kBadgeInset - size.width() / 2, kSize - size.width());
        badge_->move(left, std::max(0, kBadgeInset - size.height() / 2));
    }
    badge_->raise();
}

void NotificationButton::restyle()
{
    icon_->setColor(themeOf(this).fixedColors.notificationBell);
}

void NotificationButton::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        restyle();
}

void NotificationButton::hoverChanged(bool hovered)
{
    if (hovered)
        hover_.forward();
    else
        hover_.reverse();
}

void NotificationButton::paintEvent(QPaintEvent*)
{
    const double shown = hover_.value();
    if (shown <= 0)
        return;
    const AppTheme& theme = themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = theme.fixedColors.hoverHighlight;
    tint.setAlphaF(tint.alphaF() * shown);
    const QColor border = withOpacity(theme.fixedColors.notificationBell, kBorderOpacity * shown);
    p.setPen(QPen(border, kNotificationButtonBorderWidth));
    p.setBrush(tint);
    const double half = kNotificationButtonBorderWidth / 2;
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kNotificationButtonCornerRadius, kNotificationButtonCornerRadius);
}

} // namespace mofan
