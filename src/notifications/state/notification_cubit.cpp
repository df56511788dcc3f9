#include "notifications/state/notification_cubit.h"

#include "notifications/services/notification_service.h"

#include "core/clock/clock.h"
#include "core/state/awaited_outcome.h"
#include "core/state/run_detached.h"

#include <QSet>

#include <algorithm>

namespace mofan {

// Every task is named before it is awaited: GCC 12 destroys the temporaries
// of an awaited call's arguments twice (here the lambdas and their captures).

namespace {

// The ids (each once) of notifications in the list that are unread.
std::int64_t unreadAmong(const QList<Notification>& notifications, const QSet<QString>& ids)
{
    QSet<QString> unread;
    for (const Notification& notification : notifications)
        if (!notification.isRead && ids.contains(notification.id))
            unread.insert(notification.id);
    return unread.size();
}

} // namespace

NotificationCubit::NotificationCubit(std::shared_ptr<NotificationService> service)
    : BaseCubit(NotificationCenterState{}), service_(std::move(service))
{
}

std::shared_ptr<NotificationCubit> NotificationCubit::create()
{
    auto cubit = std::make_shared<NotificationCubit>(std::make_shared<NotificationService>());
    runDetached(cubit->initializeNotifications());
    return cubit;
}

void NotificationCubit::setLoading(bool loading)
{
    NotificationCenterState next = state().copy();
    next.isLoading = loading;
    emit(std::move(next));
}

QCoro::Task<> NotificationCubit::initializeNotifications()
{
    auto self = keepAlive();
    NotificationCenterState next = state().copy();
    next.currentPage = 1;
    next.notifications.clear();
    next.totalCount = 0;
    next.hasMore = true;
    next.unreadCount = 0;
    emit(std::move(next));
    co_await loadFirstNotificationPage();
}

QCoro::Task<> NotificationCubit::loadNotifications(NotificationQuery query)
{
    auto self = keepAlive();
    const RequestOrder::Ticket ticket = listOrder_.take();
    const RequestOrder::Ticket unread = unreadOrder_.take();
    if (query.page == 1)
        nextPageOrder_.supersede();
    lastListQuery_ = query;
    listOnItsWay_ = true;
    setLoading(true);
    auto service = service_;
    auto fetch = awaitOutcome(service->fetchNotifications(query));
    const AwaitedOutcome<NotificationListResponse> outcome = co_await std::move(fetch);
    // A later list request owns the list, the filter and the loading flag.
    if (isClosed() || !listOrder_.isLatest(ticket))
        co_return;
    listOnItsWay_ = false;
    const std::optional<NotificationListResponse>& page = outcome.value;
    if (!page) {
        setError(outcome.error);
        setLoading(false);
        co_return;
    }
    if (query.page == 1)
        nextPageOrder_.supersede();
    NotificationCenterState next = state().copy();
    next.isLoading = false;
    next.notifications = page->notifications;
    next.currentPage = page->currentPage;
    next.totalCount = page->totalCount;
    next.hasMore = page->hasMore;
    if (unreadOrder_.land(unread))
        next.unreadCount = page->unreadCount;
    if (query.isRead)
        next.readFilter = query.isRead;
    if (query.page == 1) {
        next.hasNew = false;
        if (!query.isRead && !page->isEmpty())
            next.lastNotificationId = page->notifications.first().id;
    }
    emit(std::move(next));
}

void NotificationCubit::afterChange()
{
    unreadOrder_.supersede();
    // The page on its way was read before the change: it is asked for again.
    if (listOnItsWay_ && lastListQuery_)
        runDetached(loadNotifications(*lastListQuery_));
}

QCoro::Task<> NotificationCubit::loadFirstNotificationPage()
{
    return loadNotifications(NotificationQuery::newestFirst(1));
}

QCoro::Task<> NotificationCubit::loadFilteredFirstPage(Nullable<bool> isRead)
{
    return loadNotifications(NotificationQuery::newestFirst(1, isRead));
}

QCoro::Task<> NotificationCubit::showAllNotifications()
{
    auto self = keepAlive();
    NotificationCenterState next = state().copy();
    next.readFilter = {};
    emit(std::move(next));
    const Nullable<bool> noFilter;
    co_await loadFilteredFirstPage(noFilter);
}

QCoro::Task<> NotificationCubit::loadMoreNotifications()
{
    if (!state().hasMore || state().isLoadingMore)
        co_return;
    auto self = keepAlive();
    const RequestOrder::Ticket ticket = nextPageOrder_.take();
    const RequestOrder::Ticket unread = unreadOrder_.take();
    NotificationCenterState loading = state().copy();
    loading.isLoadingMore = true;
    emit(std::move(loading));
    // Unfiltered: the views filter what the list holds.
    const NotificationQuery query = NotificationQuery::newestFirst(state().currentPage + 1);
    auto service = service_;
    auto fetch = awaitOutcome(service->fetchNotifications(query));
    const AwaitedOutcome<NotificationListResponse> outcome = co_await std::move(fetch);
    if (isClosed())
        co_return;
    NotificationCenterState next = state().copy();
    next.isLoadingMore = false;
    // Asked for by the paging position of a list replaced since: neither its
    // page nor its failure counts.
    if (nextPageOrder_.isLatest(ticket)) {
        if (const std::optional<NotificationListResponse>& page = outcome.value) {
            // An unfiltered page after a filtered one brings some of those
            // again: each notification is listed once.
            QSet<QString> listed;
            for (const Notification& notification : std::as_const(next.notifications))
                listed.insert(notification.id);
            for (const Notification& notification : page->notifications) {
                if (!listed.contains(notification.id)) {
                    listed.insert(notification.id);
                    next.notifications.append(notification);
                }
            }
            next.currentPage = page->currentPage;
            next.totalCount = page->totalCount;
            next.hasMore = page->hasMore;
            if (unreadOrder_.land(unread))
                next.unreadCount = page->unreadCount;
        } else {
            next.errorMessage = outcome.error;
        }
    }
    emit(std::move(next));
}

QCoro::Task<> NotificationCubit::markNotificationsAsRead(QStringList ids)
{
    if (ids.isEmpty())
        co_return;
    ids.removeDuplicates();
    const MarkNotificationsReadRequest request{ids};
    auto service = service_;
    auto run = safeAsync(
        [service, request]() -> QCoro::Task<NotificationBatchResult> {
            co_return co_await service->markNotificationsRead(request);
        },
        [this, ids](const NotificationBatchResult&) {
            const QSet<QString> marked(ids.begin(), ids.end());
            NotificationCenterState next = state().copy();
            // Counted against the list as the reply finds it, so an overlapping
            // change cannot take the same notification off twice.
            next.unreadCount = std::max<std::int64_t>(0, next.unreadCount - unreadAmong(next.notifications, marked));
            const QDateTime now = Clock::instance().now();
            for (Notification& notification : next.notifications)
                if (marked.contains(notification.id))
                    notification = notification.markedRead(now);
            emit(std::move(next));
            afterChange();
        });
    co_await std::move(run);
}

QCoro::Task<> NotificationCubit::removeNotifications(QStringList ids)
{
    if (ids.isEmpty())
        co_return;
    ids.removeDuplicates();
    const DeleteNotificationsRequest request{ids};
    auto service = service_;
    auto run = safeAsync(
        [service, request]() -> QCoro::Task<NotificationBatchResult> {
            co_return co_await service->deleteNotifications(request);
        },
        [this, ids](const NotificationBatchResult&) {
            const QSet<QString> removed(ids.begin(), ids.end());
            NotificationCenterState next = state().copy();
            next.unreadCount = std::max<std::int64_t>(0, next.unreadCount - unreadAmong(next.notifications, removed));
            next.totalCount = std::max<std::int64_t>(0, next.totalCount - removed.size());
            next.notifications.removeIf(
                [&removed](const Notification& notification) { return removed.contains(notification.id); });
            emit(std::move(next));
            afterChange();
        });
    co_await std::move(run);
}

QCoro::Task<> NotificationCubit::markAllAsRead()
{
    if (state().unreadCount <= 0)
        co_return;
    auto service = service_;
    auto run = safeAsync(
        [service]() -> QCoro::Task<NotificationBatchResult> { co_return co_await service->markAllNotificationsRead(); },
        [this](const NotificationBatchResult&) {
            NotificationCenterState next = state().copy();
            const QDateTime now = Clock::instance().now();
            for (Notification& notification : next.notifications)
                if (!notification.isRead)
                    notification = notification.markedRead(now);
            next.unreadCount = 0;
            emit(std::move(next));
            afterChange();
        });
    co_await std::move(run);
}

QCoro::Task<> NotificationCubit::refreshUnreadCount()
{
    const UnreadCountQuery query{state().lastNotificationId};
    // A tick does not wait for the poll before it.
    const RequestOrder::Ticket ticket = unreadOrder_.take();
    auto service = service_;
    auto run = safeAsync(
        [service, query]() -> QCoro::Task<NotificationSummary> { co_return co_await service->fetchUnreadSummary(query); },
        [this, ticket](const NotificationSummary& summary) {
            if (!unreadOrder_.land(ticket))
                return;
            NotificationCenterState next = state().copy();
            next.unreadCount = summary.totalUnread;
            next.hasNew = summary.hasNew;
            emit(std::move(next));
        },
        nullptr, false);
    co_await std::move(run);
}

} // namespace mofan
