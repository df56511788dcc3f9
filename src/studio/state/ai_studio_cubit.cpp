/*
 * Runs one studio page by building four holders over the same two services and reporting the
 * outcome of their loads in its own state. A load goes down to the list or detail holder, is
 * awaited inside a try, and comes back as a cleared or a worded error message. The state is read
 * again after such an await, so that what was emitted meanwhile is kept. The holders are built
 * from service_ and available_, which therefore must stay declared before them.
 */
#include "studio/state/ai_studio_cubit.h"

#include "studio/services/studio_api_service.h"

#include "core/logging/log_text.h"

#include <QDebug>

#include <exception>

namespace mofan {

// Every task is named before it is awaited: GCC 12 destroys the temporaries
// of an awaited call's arguments twice.

AIStudioCubit::AIStudioCubit(std::shared_ptr<StudioApiServiceImpl> service,
                             std::shared_ptr<AvailableVirtualHumanApi> available)
    : Cubit(AIStudioState{}),
      service_(std::move(service)),
      available_(std::move(available)),
      list_(std::make_shared<StudioListCubit>(service_)),
      detail_(std::make_shared<StudioDetailCubit>(service_)),
      management_(std::make_shared<StudioManagementCubit>(service_)),
      members_(std::make_shared<VirtualMemberCubit>(service_, available_))
{
}

QCoro::Task<> AIStudioCubit::initializeHome()
{
    if (isClosed())
        co_return;
    auto self = keepAlive();
    AIStudioState loading = state();
    loading.isLoading = true;
    loading.errorMessage = {};
    emit(std::move(loading));
    QString error;
    bool failed = false;
    try {
        auto load = list_->loadInitialStudios();
        co_await std::move(load);
    } catch (...) {
        failed = true;
        error = describeException(std::current_exception());
    }
    // The page may have been closed while the list loaded; nothing is emitted after that.
    if (isClosed())
        co_return;
    AIStudioState next = state();
    next.isLoading = false;
    next.errorMessage = {};
    // Only an exception from the list counts as a failure here; isInitialized then keeps the value
    // it had before.
    if (failed)
        next.errorMessage = QStringLiteral("初始化失败: ") + error;
    else
        next.isInitialized = true;
    emit(std::move(next));
}

void AIStudioCubit::initialize()
{
    AIStudioState next = state();
    next.isInitialized = true;
    next.errorMessage = {};
    emit(std::move(next));
}

QCoro::Task<> AIStudioCubit::selectStudio(QString studioId)
{
    auto self = keepAlive();
    qDebug().noquote() << QStringLiteral("[AIStudioCubit] 调用 API 加载工作室详情...");
    QString error;
    bool failed = false;
    try {
        auto load = detail_->loadStudioDetail(studioId);
        co_await std::move(load);
    } catch (...) {
        failed = true;
        error = describeException(std::current_exception());
    }
    AIStudioState next = state();
    next.errorMessage = {};
    if (failed) {
        qDebug().noquote() << QStringLiteral("[AIStudioCubit] 选择工作室失败: ") + error;
        next.errorMessage = QStringLiteral("加载工作室数据失败: ") + error;
    } else {
        // The id is set only once the load has returned without throwing; after an exception the
        // earlier selection stays.
        next.selectedStudioId = studioId;
    }
    emit(std::move(next));
}

void AIStudioCubit::clearSelectedStudio()
{
    AIStudioState next = state();
    next.selectedStudioId = {};
    next.errorMessage = {};
    emit(std::move(next));
    detail_->clearStudioDetail();
    members_->resetMemberState();
}

void AIStudioCubit::clearErrors()
{
    AIStudioState next = state();
    next.errorMessage = {};
    emit(std::move(next));
    list_->clearError();
    detail_->clearError();
    management_->clearError();
    members_->clearError();
}

QCoro::Task<> AIStudioCubit::close()
{
    auto self = keepAlive();
    // All four closes are started before the first is awaited; the base class closes last, once
    // the holders are done.
    auto list = list_->close();
    auto detail = detail_->close();
    auto management = management_->close();
    auto members = members_->close();
    co_await std::move(list);
    co_await std::move(detail);
    co_await std::move(management);
    co_await std::move(members);
    co_await Cubit::close();
}

} // namespace mofan
