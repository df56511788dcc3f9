#pragma once
// The state holder of the notification centre over one NotificationService.
// Requests run through safeAsync: a list request with the loading flag, the
// unread summary and next pages without it; a failure leaves list, counts and
// filter as they were and reports its text in errorMessage. Requests may
// overlap; each success applies to the state current when it arrives. No
// operation throws.
#include "notifications/state/notification_center_state.h"

#include "core/state/base_cubit.h"

#include <QStringList>

#include <memory>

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
    // Appends the next (unfiltered) page; nothing while one loads or when
    // there are no more.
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
    std::shared_ptr<NotificationService> service_;
};

} // namespace mofan
