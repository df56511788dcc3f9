#pragma once
// The state holder of the notification centre over one NotificationService.
// A list request runs with the loading flag, the unread summary and next
// pages without it; a failure leaves list, counts and filter as they were and
// reports its text in errorMessage. Requests may overlap, and each success
// applies to the state current when it arrives, ordered so that an earlier
// answer never undoes a later one: of overlapping list pages (tabs switched
// quickly, a refresh) only the latest lands; a next page asked before a first
// page started or landed is dropped, its failure too; an unread count (from a
// poll or a page) older than one taken, or read before a change of this
// holder, is dropped; and a first page on its way when a change lands is
// asked for again. No operation throws.
#include "notifications/state/notification_center_state.h"

#include "core/state/base_cubit.h"
#include "core/state/request_order.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace mofan {

class NotificationService;

class NotificationCubit : public BaseCubit<NotificationCenterState> {
public:
    explicit NotificationCubit(std::shared_ptr<NotificationService> service);

    // A cubit with a new service whose initializeNotifications has started.
    static std::shared_ptr<NotificationCubit> create();

    // Back to the first page with nothing loaded, then loadFirstNotificationPage.
    QCoro::Task<> initializeNotifications();
    // Loads one page in place of the list. A page-1 request clears hasNew;
    // an unfiltered page 1 with notifications remembers its newest id; the
    // query's read filter, when it has one, becomes the state's.
    QCoro::Task<> loadNotifications(NotificationQuery query);
    QCoro::Task<> loadFirstNotificationPage();
    QCoro::Task<> loadFilteredFirstPage(Nullable<bool> isRead);
    // Drops the read filter, then loads the first page.
    QCoro::Task<> showAllNotifications();
    // Appends the next (unfiltered) page's notifications not listed yet;
    // nothing while one loads or when there are no more.
    QCoro::Task<> loadMoreNotifications();
    // The unread count loses the ids that were unread in the list, never
    // going below 0.
    QCoro::Task<> markNotificationsAsRead(QStringList ids);
    QCoro::Task<> removeNotifications(QStringList ids);
    // Nothing while no notification is unread.
    QCoro::Task<> markAllAsRead();
    // The unread summary since the newest notification seen.
    QCoro::Task<> refreshUnreadCount();

    // Every copy clears the error of the state before it.
    void setLoading(bool loading) override;

private:
    // After a change went through: reads from before it are old.
    void afterChange();

    std::shared_ptr<NotificationService> service_;
    RequestOrder listOrder_;
    RequestOrder nextPageOrder_;
    // Polls and pages both bring the unread count.
    RequestOrder unreadOrder_;
    std::optional<NotificationQuery> lastListQuery_;
    // The latest list request has not been answered yet.
    bool listOnItsWay_ = false;
};

} // namespace mofan
