#pragma once
// The members of the studio a detail page shows and the virtual humans that
// may still join it. Adding, removing and a status change show at once; a
// refusal undoes only that change (what other changes did meanwhile stays)
// and is raised to the caller; the loads leave their failures in the state.
#include "studio/state/studio_states.h"

#include "studio/models/studio_requests.h"

#include "core/state/base_cubit.h"
#include "core/state/request_order.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <QList>

#include <memory>

namespace mofan {

class AvailableVirtualHumanApi;
class StudioApiServiceImpl;

class VirtualMemberCubit : public BaseCubit<VirtualMemberState> {
public:
    VirtualMemberCubit(std::shared_ptr<StudioApiServiceImpl> service,
                       std::shared_ptr<AvailableVirtualHumanApi> available);

    // Only the newest load lands. The changes still on their way, or made
    // while it was asked, are applied to its answer: it neither brings back a
    // member removed nor drops one added meanwhile.
    QCoro::Task<> loadMembers(QString studioId);
    // Page 0 of the search in place of the available list; or, with
    // loadMore, the page after the current one of the list shown, appended
    // (it continues that list's search). Only the newest search lands, and a
    // further page lands only on the search it continues.
    QCoro::Task<> loadAvailable(bool loadMore, QString searchQuery);
    // A temporary member ("temp_...") at the end at once, replaced by the
    // server's member.
    QCoro::Task<> addMember(QString studioId, AddStudioMemberRequest request);
    // A temporary member goes locally, without a request. A refusal raises
    // ServiceError with describeMemberRemovalError's wording.
    QCoro::Task<> removeMember(QString studioId, QString memberId);
    // Nothing for the status the member has; an unknown id only sets the error.
    QCoro::Task<> updateMemberStatus(QString studioId, QString memberId, AIStudioMemberStatus status);
    // The start state, as for another studio: a change still on its way no
    // longer reaches the list, not even by its refusal, which only its
    // caller hears of.
    void resetMemberState();

private:
    // A membership change a member list answer may not show yet: on its way,
    // or gone through after the newest list was asked.
    struct MemberChange {
        enum class Kind { add, remove, status };
        Kind kind = Kind::add;
        AIStudioMember member; // added: the temporary member, then the server's
        QString memberId;      // removed, or with the new status
        AIStudioMemberStatus status = AIStudioMemberStatus::online;
        bool done = false;     // the server took it
        bool held = true;      // the state still holds the list it changed
    };
    using Change = std::shared_ptr<MemberChange>;

    Change beginChange(MemberChange change);
    void forgetChange(const Change& change);
    void forgetDoneChanges();
    void applyChanges(QList<AIStudioMember>& members) const;

    std::shared_ptr<StudioApiServiceImpl> service_;
    std::shared_ptr<AvailableVirtualHumanApi> available_;
    RequestOrder memberReads_;
    RequestOrder searches_;     // page 0 of a search
    RequestOrder furtherPages_; // the next page of the list shown
    QList<Change> changes_;     // in the order they were made
};

} // namespace mofan
