#pragma once
// What the studio's views make as they go, handed down from their page: a
// member's two capability holders at each switch, a capability client for
// each load and switch of the system-capability card, the one-click
// generation's services. Every call gives a new object with a client of its
// own, so it reads the stored token again. The registration fills them from
// the run's registry.
#include <functional>
#include <memory>

namespace mofan {

class CapabilityAPI;
class CapabilityCubit;
class CapabilityMountCubit;
class StudioApiServiceImpl;

using CapabilityApiMaker = std::function<std::shared_ptr<CapabilityAPI>()>;
using CapabilityCubitMaker = std::function<std::shared_ptr<CapabilityCubit>()>;

struct StudioMakers {
    std::function<std::shared_ptr<StudioApiServiceImpl>()> studioService {};
    CapabilityApiMaker capabilityApi {};
    CapabilityCubitMaker capabilityCubit {};
    std::function<std::shared_ptr<CapabilityMountCubit>()> mountCubit {};
};

} // namespace mofan
