#pragma once
// One notification in the panel's list: a dot (red with a glow while unread,
// light grey once read), the title (two lines at most, semibold while
// unread), the content under it in smaller grey type (two lines at most, left
// out when empty), the age, and a menu button whose one entry "删除" calls
// onDelete. An unread item lies on an accent tint with an accent border; a
// read one on the plain surface with a light border. A click anywhere else
// calls onTap.
#include "notifications/models/notification.h"

#include "kit/hover/tap_area.h"

#include <functional>

namespace mofan {

class AnchoredPopover;
class GeneralText;

class NotificationListItem : public TapArea {
    Q_OBJECT
public:
    NotificationListItem(Notification notification, std::function<void()> onTap, std::function<void()> onDelete,
                         QWidget* parent = nullptr);

    const Notification& notification() const { return notification_; }
    GeneralText* title() const { return title_; }
    // Null when the notification has no content.
    GeneralText* content() const { return content_; }
    QString ageText() const;
    AnchoredPopover* menu() const { return menu_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool startsTap(const QPoint& pos) const override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();
    QWidget* buildMenu();

    Notification notification_;
    std::function<void()> onDelete_;
    GeneralText* title_ = nullptr;
    GeneralText* content_ = nullptr;
    GeneralText* age_ = nullptr;
    AnchoredPopover* menu_ = nullptr;
};

} // namespace mofan
