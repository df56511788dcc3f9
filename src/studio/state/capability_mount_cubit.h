#pragma once
// Mounting one studio member's soft capabilities: the studio's enables and
// the first page of the member's virtual human's capabilities, each load
// with its own flag. Loads never raise; a failure only clears their flag.
// Of two loads of one kind on their way only the newer lands (a reload after
// a mount, a refresh), and a further page lands only on the list it
// continues.
#include "studio/state/capability_states.h"

#include "core/state/base_cubit.h"
#include "core/state/request_order.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace mofan {

class CapabilityAPI;

class CapabilityMountCubit : public BaseCubit<CapabilityMountState> {
public:
    explicit CapabilityMountCubit(std::shared_ptr<CapabilityAPI> api);

    // The ids set with nothing held, then both loads at once.
    QCoro::Task<> initialize(QString studioId, QString virtualHumanId);
    // Nothing without a virtual human.
    QCoro::Task<> loadMountableCapabilities();
    // Nothing without a studio.
    QCoro::Task<> loadStudioCapabilityEnables();
    QCoro::Task<> loadMoreMountableCapabilities();
    // Both loads at once; done when both are.
    QCoro::Task<> refreshCapabilityMounts();
    // The same refresh, as the capability section names it after a change.
    QCoro::Task<> refreshMountData();
    // A new enable of the capability for the member's virtual human (a
    // disabled one stays as it is), then the enables again; whether the
    // server took it. Nothing without a studio or a virtual human.
    QCoro::Task<bool> mountCapability(QString capabilityId);
    // The enable turned off ({"is_enabled":false}), then the enables again.
    QCoro::Task<bool> unmountCapability(QString enableId);
    // The first enable of the capability that is on, else its first one:
    // unmounting must turn off the enable that mounts it, not an older one
    // already off.
    std::optional<StudioSoftCapability> findCapabilityEnable(const QString& capabilityId) const;

    // Every copy clears the error.
    void setLoading(bool loading) override;

private:
    std::shared_ptr<CapabilityAPI> api_;
    RequestOrder capabilitiesOrder_;
    RequestOrder enablesOrder_;
    RequestOrder furtherPageOrder_;
};

} // namespace mofan
