#pragma once
// The state of one studio page: whether its start ran, the selected studio,
// and the four holders the page's views share, all over the one studio
// service and available-virtual-human service it is given. Closing it closes
// the four first.
#include "studio/state/studio_cubits.h"
#include "studio/state/studio_states.h"
#include "studio/state/virtual_member_cubit.h"

#include "core/state/cubit.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class AvailableVirtualHumanApi;
class StudioApiServiceImpl;

class AIStudioCubit : public Cubit<AIStudioState> {
public:
    AIStudioCubit(std::shared_ptr<StudioApiServiceImpl> service, std::shared_ptr<AvailableVirtualHumanApi> available);

    const std::shared_ptr<StudioListCubit>& listCubit() const { return list_; }
    const std::shared_ptr<StudioDetailCubit>& detailCubit() const { return detail_; }
    const std::shared_ptr<StudioManagementCubit>& managementCubit() const { return management_; }
    const std::shared_ptr<VirtualMemberCubit>& memberCubit() const { return members_; }

    // The home's start: the first page of studios.
    QCoro::Task<> initializeHome();
    // The detail page's start: marked initialized, nothing loaded.
    void initialize();
    // The detail loaded, then the id selected, also when the detail request
    // failed (the detail keeps that error).
    QCoro::Task<> selectStudio(QString studioId);
    // No selected id, no detail studio, the empty member state.
    void clearSelectedStudio();
    // The top state's error cleared, then each holder's.
    void clearErrors();

    QCoro::Task<> close() override;

private:
    std::shared_ptr<StudioApiServiceImpl> service_;
    std::shared_ptr<AvailableVirtualHumanApi> available_;
    std::shared_ptr<StudioListCubit> list_;
    std::shared_ptr<StudioDetailCubit> detail_;
    std::shared_ptr<StudioManagementCubit> management_;
    std::shared_ptr<VirtualMemberCubit> members_;
};

} // namespace mofan
