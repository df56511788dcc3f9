#pragma once
// The entry to the notification centre: a 40 x 40 square with a bell, over
// which the unread badge lies while the cubit counts unread notifications. A
// light tint and a faint border fade in under the pointer; a click runs the
// tap action. It follows every state of its cubit (none: no badge).
#include "kit/animation/clock_animation.h"
#include "kit/hover/tap_area.h"
#include "records/broadcast.h"

#include <functional>
#include <memory>

namespace mofan {

class NotificationCubit;
class SvgIcon;
class UnreadBadge;

class NotificationButton : public TapArea {
    Q_OBJECT
public:
    static constexpr int kSize = 40;

    NotificationButton(std::shared_ptr<NotificationCubit> cubit, std::function<void()> onTap,
                       QWidget* parent = nullptr);
    ~NotificationButton() override;

    // Shown only while something is unread.
    UnreadBadge* badge() const { return badge_; }
    SvgIcon* icon() const { return icon_; }
    // How far the hover look has faded in (0 to 1).
    double hoverValue() const { return hover_.value(); }

    QSize sizeHint() const override { return QSize(kSize, kSize); }

protected:
    void hoverChanged(bool hovered) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showCount(std::int64_t unread);
    void restyle();

    std::shared_ptr<NotificationCubit> cubit_;
    Subscription subscription_;
    ClockAnimation hover_;
    SvgIcon* icon_ = nullptr;
    UnreadBadge* badge_ = nullptr;
};

} // namespace mofan
