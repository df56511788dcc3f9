#pragma once
// The soft capabilities of one selected virtual human, over one
// CapabilityAPI. Operations never raise: failures end as error toasts (or,
// for the loads, in the state) and updateCapability/deleteCapability answer
// whether they succeeded. Of first pages asked while one is on its way (a
// reload after each change) only the newest lands, and none asked before a
// change that has landed; a further page lands only on the list it
// continues. A change shows as its own flag (isCreating, isUpdating,
// isDeleting); isLoading is the first page's, ended by a change only when
// it lands and supersedes the pages on their way.
#include "studio/models/capability_requests.h"
#include "studio/state/capability_states.h"

#include "core/state/base_cubit.h"
#include "core/state/request_order.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class CapabilityAPI;

class CapabilityCubit : public BaseCubit<CapabilityListState> {
public:
    explicit CapabilityCubit(std::shared_ptr<CapabilityAPI> api);

    // Both lists emptied at once (the status filter kept), then page 0.
    QCoro::Task<> selectVirtualHuman(QString virtualHumanId, QString name);
    // Page 0 in place of the lists.
    QCoro::Task<> loadCapabilities();
    // False only when the request failed (its toast shown); without a
    // selected virtual human nothing is sent and nothing failed.
    QCoro::Task<bool> createCapability(CreateCapabilityRequest request);
    QCoro::Task<bool> updateCapability(QString capabilityId, UpdateCapabilityRequest request);
    QCoro::Task<bool> deleteCapability(QString capabilityId);
    // The page after the current one, appended; nothing while a load or a
    // change runs.
    QCoro::Task<> loadMoreCapabilities();
    // The filter the capability centre chooses (none: all).
    void setStatusFilter(Nullable<CapabilityStatus> statusFilter);

    // Every copy clears the error.
    void setLoading(bool loading) override;

private:
    void emitLists(CapabilityListState next, QList<SoftCapability> capabilities);

    std::shared_ptr<CapabilityAPI> api_;
    RequestOrder firstPageOrder_;
    RequestOrder furtherPageOrder_;
};

} // namespace mofan
