/*
 * Decides whether a studio's members must be fetched and, if so, starts the fetch without making
 * the caller wait. ensureDataLoaded asks membersNeedLoading about the member cubit's current
 * state, then detaches loadAndLog, which catches the load's exceptions and logs them.
 */
#include "studio/state/members_loading.h"

#include "studio/models/members_error_info.h"
#include "studio/services/members_async_handler.h"
#include "studio/state/ai_studio_cubit.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"

#include <QDebug>

#include <exception>

namespace mofan {

namespace {

// The frame shares ownership of the cubit, but the clock is a bare pointer and must outlive the
// load.
QCoro::Task<> loadAndLog(std::shared_ptr<VirtualMemberCubit> members, QString studioId, Clock* clock)
{
    std::exception_ptr error;
    try {
        auto load = members->loadMembers(studioId);
        auto run = runMembersAsync(*clock, std::move(load));
        co_await std::move(run);
    } catch (...) {
        error = std::current_exception();
    }
    if (!error)
        co_return;
    const MembersErrorInfo info = MembersErrorInfo::fromError(error);
    qDebug().noquote() << QStringLiteral("[MembersPanel] 确保数据加载时出错: ") + info.message;
    qDebug().noquote() << QStringLiteral("[MembersPanel] 错误详情: ") + info.details.valueOr(QStringLiteral("null"));
}

} // namespace

bool membersNeedLoading(const VirtualMemberState& state, const QString& studioId, bool force)
{
    if (force)
        return true;
    const bool ours = state.studioId && *state.studioId == studioId;
    // For state of studio "a" with no members, not loading and no error, asking for "a" loads.
    // With an error set it does not, so a failed load is not repeated until forced. Asking for "b"
    // loads in either case.
    return !(ours && (!state.members.isEmpty() || state.isLoading || state.errorMessage));
}

void ensureDataLoaded(const std::shared_ptr<AIStudioCubit>& cubit, const QString& studioId, Clock& clock, bool force)
{
    if (!membersNeedLoading(cubit->memberCubit()->state(), studioId, force))
        return;
    runDetached(loadAndLog(cubit->memberCubit(), studioId, &clock));
}

} // namespace mofan
