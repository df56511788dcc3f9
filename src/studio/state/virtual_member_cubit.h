#pragma once
// The members of the studio a detail page shows and the virtual humans that
// may still join it. Adding and removing change the list at once and put
// back the list from before when the server refuses; those changes raise
// the refusal to their caller, the loads leave it in the state.
#include "studio/state/studio_states.h"

#include "studio/models/studio_requests.h"

#include "core/state/base_cubit.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class AvailableVirtualHumanApi;
class StudioApiServiceImpl;

class VirtualMemberCubit : public BaseCubit<VirtualMemberState> {
public:
    VirtualMemberCubit(std::shared_ptr<StudioApiServiceImpl> service,
                       std::shared_ptr<AvailableVirtualHumanApi> available);

    QCoro::Task<> loadMembers(QString studioId);
    // The page after the current one appended, or page 0 in place of the list.
    QCoro::Task<> loadAvailable(bool loadMore, QString searchQuery);
    // A temporary member ("temp_...") at the end at once, replaced by the
    // server's member.
    QCoro::Task<> addMember(QString studioId, AddStudioMemberRequest request);
    // A temporary member goes locally, without a request. A refusal raises
    // ServiceError with describeMemberRemovalError's wording.
    QCoro::Task<> removeMember(QString studioId, QString memberId);
    // Nothing for the status the member has; an unknown id only sets the error.
    QCoro::Task<> updateMemberStatus(QString studioId, QString memberId, AIStudioMemberStatus status);
    // The start state.
    void resetMemberState();

private:
    std::shared_ptr<StudioApiServiceImpl> service_;
    std::shared_ptr<AvailableVirtualHumanApi> available_;
};

} // namespace mofan
