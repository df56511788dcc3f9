#pragma once
// The notification centre as a card of 480 x 520: a header with the title,
// the unread count and the actions (mark all read while something is unread,
// refresh, close), the tabs "全部" and "未读", and the list. The list shows
// placeholders while a first load runs with nothing loaded, an empty view
// when nothing matches the tab, else a banner while newer notifications wait,
// the notifications of the tab (filtered here, whatever the server sent) and
// a footer with the paging position and "加载更多" while there are more.
// It follows every state of its cubit; a state carrying an error shows one
// error toast and clears the error. Clicking a notification marks it read
// when it is unread and opens its detail dialog.
#include "notifications/state/notification_center_state.h"
#include "notifications/views/notification_filter.h"

#include "records/broadcast.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace mofan {

class GeneralButton;
class GeneralText;
class LoadingSpinner;
class NotificationCubit;
class NotificationListItem;
class SvgIcon;
class TooltipIconButton;

class NotificationPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 520;

    // What the list shows, by precedence.
    enum class ListFace { placeholders, empty, items };

    NotificationPanel(std::shared_ptr<NotificationCubit> cubit, std::function<void()> onClose,
                      QWidget* parent = nullptr);
    ~NotificationPanel() override;

    // What a user sees.
    QString unreadText() const;
    TooltipIconButton* markAllButton() const; // null while nothing is unread
    TooltipIconButton* refreshButton() const { return refresh_; }
    TooltipIconButton* closeButton() const { return close_; }
    QWidget* tab(NotificationFilter filter) const;
    NotificationFilter selectedFilter() const { return filter_; }
    ListFace listFace() const { return face_; }
    QList<NotificationListItem*> items() const;
    QWidget* newNotificationsBanner() const; // null unless newer ones wait
    QString footerText() const;               // "" without a footer
    GeneralButton* loadMoreButton() const;    // null unless it is shown
    QWidget* loadMoreSpinner() const;         // null unless it is shown
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildFilterBar();
    QWidget* buildList();
    void render(const NotificationCenterState& state);
    void renderItems(const QList<Notification>& visible);
    void restyle();
    void makeLoadMoreButton();
    void openNotification(const Notification& notification);

    std::shared_ptr<NotificationCubit> cubit_;
    std::function<void()> onClose_;
    Subscription subscription_;
    NotificationFilter filter_ = NotificationFilter::all;
    ListFace face_ = ListFace::placeholders;

    SvgIcon* icon_ = nullptr;
    GeneralText* title_ = nullptr;
    GeneralText* unread_ = nullptr;
    TooltipIconButton* markAll_ = nullptr;
    TooltipIconButton* refresh_ = nullptr;
    TooltipIconButton* close_ = nullptr;
    QHBoxLayout* tabRow_ = nullptr; // the tabs, rebuilt when the selection changes
    QList<QWidget*> tabs_;
    QWidget* placeholders_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* banner_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* itemColumn_ = nullptr;
    QHash<QString, NotificationListItem*> items_; // by id (and occurrence)
    QList<NotificationListItem*> shownItems_;
    QWidget* footer_ = nullptr;
    GeneralText* footerLine_ = nullptr;
    QWidget* loadMoreSlot_ = nullptr;
    GeneralButton* loadMore_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
};

} // namespace mofan
