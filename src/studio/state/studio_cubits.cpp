/*
 * Loads the studio list and a studio's detail, and sends studio changes, turning the answers into
 * emitted states. A load takes a ticket, emits its loading flag, awaits the service, and writes
 * its answer only if the cubit is open and the ticket is still the newest. The changes go through
 * safeAsync instead, with a callback that records the result where there is one to keep.
 */
#include "studio/state/studio_cubits.h"

#include "studio/services/studio_api_service.h"

#include "core/state/awaited_outcome.h"

#include <QDebug>

namespace mofan {

// Every task is named before it is awaited: GCC 12 destroys the temporaries
// of an awaited call's arguments twice (here the lambdas and their captures).

namespace {

// Takes over the server's paging but leaves the items to the caller, since a refresh replaces them
// and a further page appends. pageSize is not taken from the answer either.
void takePage(StudioListState& next, const StudioListPage& page)
{
    next.currentPage = page.currentPage;
    next.totalCount = page.totalCount;
    next.hasMore = page.hasMore;
    next.isLoadingMore = false;
}

} // namespace

StudioListCubit::StudioListCubit(std::shared_ptr<StudioApiServiceImpl> service)
    : BaseCubit(StudioListState{}), service_(std::move(service))
{
}

QCoro::Task<> StudioListCubit::loadStudios(bool refresh)
{
    // The frame holds the cubit itself, so state and members stay valid after the await even if
    // the page has dropped its pointer.
    auto self = keepAlive();
    if (isClosed())
        co_return;
    if (refresh) {
        StudioListState next = state();
        next.currentPage = 0;
        next.items.clear();
        next.hasMore = true;
        // The further page that may have raised this flag is about to be superseded and will not
        // lower it, so it is lowered here.
        next.isLoadingMore = false;
        next.errorMessage = {};
        emit(std::move(next));
    } else if (state().isLoading || state().isLoadingMore || !state().hasMore) {
        co_return;
    }
    // The ticket is taken after the early returns, so a skipped call does not make a running load
    // stale.
    const RequestOrder::Ticket ticket = pages_.take();
    const std::int64_t page = refresh ? 0 : state().currentPage;
    const std::int64_t pageSize = state().pageSize;
    {
        StudioListState loading = state();
        loading.isLoading = true;
        loading.errorMessage = {};
        emit(std::move(loading));
    }
    qDebug().noquote() << QStringLiteral("[StudioListCubit] 调用 API 加载工作室列表... refresh: ")
                              + (refresh ? QStringLiteral("true") : QStringLiteral("false"));
    auto ask = awaitOutcome(service_->fetchStudios(page, pageSize));
    const AwaitedOutcome<StudioListPage> answer = co_await std::move(ask);
    // A stale answer writes nothing, not even isLoading, because the newer load now owns the
    // flags.
    if (isClosed() || !pages_.isLatest(ticket))
        co_return;
    // The state is read again after the await; a copy from before it would undo whatever was
    // emitted meanwhile.
    StudioListState next = state();
    next.isLoading = false;
    if (answer.value) {
        next.items = refresh ? answer.value->studios : state().items + answer.value->studios;
        takePage(next, *answer.value);
        next.errorMessage = {};
    } else {
        // The page number and hasMore stay as they were on failure, so the same page can be asked
        // for again.
        next.errorMessage = answer.error;
    }
    emit(std::move(next));
}

QCoro::Task<> StudioListCubit::refreshStudioList()
{
    return loadStudios(true);
}

QCoro::Task<> StudioListCubit::loadMoreStudios()
{
    auto self = keepAlive();
    if (isClosed() || state().isLoading || state().isLoadingMore || !state().hasMore)
        co_return;
    const RequestOrder::Ticket ticket = pages_.take();
    {
        StudioListState next = state();
        next.isLoadingMore = true;
        next.errorMessage = {};
        emit(std::move(next));
    }
    // With currentPage 1 and pageSize 20 this asks for page 2 of 20 items. currentPage moves only
    // when an answer arrives, so after a failure the next try asks for page 2 again.
    auto ask = awaitOutcome(service_->fetchStudios(state().currentPage + 1, state().pageSize));
    const AwaitedOutcome<StudioListPage> answer = co_await std::move(ask);
    // A refresh asked meanwhile owns the list and its flags.
    if (isClosed() || !pages_.isLatest(ticket))
        co_return;
    StudioListState next = state();
    if (answer.value) {
        next.items = state().items + answer.value->studios;
        takePage(next, *answer.value);
    } else {
        next.isLoadingMore = false;
        next.errorMessage = answer.error;
    }
    emit(std::move(next));
}

QCoro::Task<> StudioListCubit::loadInitialStudios()
{
    if (state().items.isEmpty() && state().hasMore && !state().isLoading)
        return loadStudios(false);
    // An already finished task lets callers await the result in either case. The lambda captures
    // nothing, so its coroutine does not depend on the temporary closure.
    return []() -> QCoro::Task<> { co_return; }();
}

StudioDetailCubit::StudioDetailCubit(std::shared_ptr<StudioApiServiceImpl> service)
    : BaseCubit(StudioDetailState{}), service_(std::move(service))
{
}

QCoro::Task<> StudioDetailCubit::loadStudioDetail(QString studioId)
{
    auto self = keepAlive();
    if (isClosed())
        co_return;
    // A second load is not refused while one runs; it makes the earlier ticket stale, so the
    // earlier answer is dropped below.
    const RequestOrder::Ticket ticket = reads_.take();
    {
        StudioDetailState loading = state();
        loading.isLoading = true;
        loading.errorMessage = {};
        emit(std::move(loading));
    }
    auto read = awaitOutcome(service_->fetchStudio(studioId));
    const AwaitedOutcome<AIStudio> studio = co_await std::move(read);
    if (isClosed() || !reads_.isLatest(ticket))
        co_return;
    StudioDetailState next = state();
    next.isLoading = false;
    next.errorMessage = {};
    // On failure the studio loaded earlier stays in the state beside the error.
    if (studio.value)
        next.studio = *studio.value;
    else
        next.errorMessage = studio.error;
    emit(std::move(next));
}

void StudioDetailCubit::clearStudioDetail()
{
    // This makes the ticket of a running load stale, so its late answer cannot bring the studio
    // back. That load will not lower isLoading either, which is why it is lowered below.
    reads_.supersede();
    StudioDetailState next = state();
    next.studio = {};
    next.isLoading = false;
    next.errorMessage = {};
    emit(std::move(next));
}

StudioManagementCubit::StudioManagementCubit(std::shared_ptr<StudioApiServiceImpl> service)
    : BaseCubit(StudioManagementState{}), service_(std::move(service))
{
}

QCoro::Task<std::optional<AIStudio>> StudioManagementCubit::createStudio(QString name, QString description,
                                                                         Nullable<QString> coverImageUrl,
                                                                         CollaborationMode collaborationMode,
                                                                         StudioSettings settings)
{
    CreateStudioRequest request{std::move(name), std::move(description), std::move(coverImageUrl), collaborationMode,
                                std::move(settings)};
    // The request lambda captures this shared pointer instead of the cubit, so the service lives
    // as long as the call needs it.
    auto service = service_;
    auto run = safeAsync(
        [service, request]() -> QCoro::Task<AIStudio> { co_return co_await service->createStudio(request); },
        [this](const AIStudio& studio) {
            StudioManagementState next = state();
            // Only this result is replaced. An updatedStudio or deletedStudioId from an earlier
            // change stays, so a set field does not tell which change came last.
            next.createdStudio = studio;
            next.errorMessage = {};
            emit(std::move(next));
        });
    co_return co_await std::move(run);
}

QCoro::Task<std::optional<AIStudio>> StudioManagementCubit::updateStudio(QString studioId, UpdateStudioRequest request)
{
    auto service = service_;
    // Id and request are captured by copy, so the lambda does not refer to this function's
    // parameters.
    auto run = safeAsync(
        [service, studioId, request]() -> QCoro::Task<AIStudio> {
            co_return co_await service->updateStudio(studioId, request);
        },
        [this](const AIStudio& studio) {
            StudioManagementState next = state();
            next.updatedStudio = studio;
            next.errorMessage = {};
            emit(std::move(next));
        });
    co_return co_await std::move(run);
}

QCoro::Task<bool> StudioManagementCubit::deleteStudio(QString studioId)
{
    auto service = service_;
    // The service's delete gives nothing back, so the id is captured a second time for the state
    // to record.
    auto run = safeAsync([service, studioId]() -> QCoro::Task<> { co_await service->deleteStudio(studioId); },
                         [this, studioId]() {
                             StudioManagementState next = state();
                             next.deletedStudioId = studioId;
                             next.errorMessage = {};
                             emit(std::move(next));
                         });
    co_return co_await std::move(run);
}

QCoro::Task<bool> StudioManagementCubit::clearStudioMembers(QString studioId)
{
    auto service = service_;
    // No success callback is passed, so the state names no cleared studio; the caller learns of
    // success from the returned bool.
    auto run =
        safeAsync([service, studioId]() -> QCoro::Task<> { co_await service->clearStudioMembers(studioId); });
    co_return co_await std::move(run);
}

} // namespace mofan
