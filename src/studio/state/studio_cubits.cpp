#include "studio/state/studio_cubits.h"

#include "studio/services/studio_api_service.h"

#include <QDebug>

namespace mofan {

// Every task is named before it is awaited: GCC 12 destroys the temporaries
// of an awaited call's arguments twice (here the lambdas and their captures).

namespace {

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
    auto self = keepAlive();
    if (refresh && !isClosed()) {
        StudioListState next = state();
        next.currentPage = 0;
        next.items.clear();
        next.hasMore = true;
        next.isLoadingMore = false;
        next.errorMessage = {};
        emit(std::move(next));
    }
    if (state().isLoading || !(refresh || state().hasMore))
        co_return;
    const std::int64_t page = refresh ? 0 : state().currentPage;
    const std::int64_t pageSize = state().pageSize;
    auto service = service_;
    auto run = safeAsync(
        [service, page, pageSize, refresh]() -> QCoro::Task<StudioListPage> {
            qDebug().noquote() << QStringLiteral("[StudioListCubit] 调用 API 加载工作室列表... refresh: ")
                                      + (refresh ? QStringLiteral("true") : QStringLiteral("false"));
            co_return co_await service->fetchStudios(page, pageSize);
        },
        [this, refresh](const StudioListPage& reply) {
            StudioListState next = state();
            next.items = refresh ? reply.studios : state().items + reply.studios;
            takePage(next, reply);
            next.errorMessage = {};
            emit(std::move(next));
        });
    co_await std::move(run);
}

QCoro::Task<> StudioListCubit::refreshStudioList()
{
    return loadStudios(true);
}

QCoro::Task<> StudioListCubit::loadMoreStudios()
{
    auto self = keepAlive();
    if (state().isLoading || state().isLoadingMore || !state().hasMore)
        co_return;
    if (!isClosed()) {
        StudioListState next = state();
        next.isLoadingMore = true;
        next.errorMessage = {};
        emit(std::move(next));
    }
    const std::int64_t page = state().currentPage + 1;
    const std::int64_t pageSize = state().pageSize;
    auto service = service_;
    auto run = safeAsync(
        [service, page, pageSize]() -> QCoro::Task<StudioListPage> {
            co_return co_await service->fetchStudios(page, pageSize);
        },
        [this](const StudioListPage& reply) {
            StudioListState next = state();
            next.items = state().items + reply.studios;
            takePage(next, reply);
            emit(std::move(next));
        },
        [this](const QString& error) {
            if (isClosed())
                return;
            StudioListState next = state();
            next.isLoadingMore = false;
            next.errorMessage = error;
            emit(std::move(next));
        },
        false);
    co_await std::move(run);
}

QCoro::Task<> StudioListCubit::loadInitialStudios()
{
    if (state().items.isEmpty() && state().hasMore && !state().isLoading)
        return loadStudios(false);
    return []() -> QCoro::Task<> { co_return; }();
}

StudioDetailCubit::StudioDetailCubit(std::shared_ptr<StudioApiServiceImpl> service)
    : BaseCubit(StudioDetailState{}), service_(std::move(service))
{
}

QCoro::Task<> StudioDetailCubit::loadStudioDetail(QString studioId)
{
    auto service = service_;
    auto run = safeAsync(
        [service, studioId]() -> QCoro::Task<AIStudio> { co_return co_await service->fetchStudio(studioId); },
        [this](const AIStudio& studio) {
            StudioDetailState next = state();
            next.studio = studio;
            next.isLoading = false;
            next.errorMessage = {};
            emit(std::move(next));
        });
    co_await std::move(run);
}

void StudioDetailCubit::clearStudioDetail()
{
    StudioDetailState next = state();
    next.studio = {};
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
    auto service = service_;
    auto run = safeAsync(
        [service, request]() -> QCoro::Task<AIStudio> { co_return co_await service->createStudio(request); },
        [this](const AIStudio& studio) {
            StudioManagementState next = state();
            next.createdStudio = studio;
            next.errorMessage = {};
            emit(std::move(next));
        });
    co_return co_await std::move(run);
}

QCoro::Task<std::optional<AIStudio>> StudioManagementCubit::updateStudio(QString studioId, UpdateStudioRequest request)
{
    auto service = service_;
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
    auto run =
        safeAsync([service, studioId]() -> QCoro::Task<> { co_await service->clearStudioMembers(studioId); });
    co_return co_await std::move(run);
}

} // namespace mofan
