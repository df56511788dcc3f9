#pragma once
// The studio's holders and services made as the studio's registration makes
// them, for tests that build a studio view by hand: each a new object.
#include "studio/services/capability_api.h"
#include "studio/services/studio_api_service.h"
#include "studio/state/ai_studio_cubit.h"
#include "studio/state/capability_cubit.h"
#include "studio/state/capability_mount_cubit.h"
#include "studio/state/studio_makers.h"

#include <memory>

namespace mofan::test {

inline std::shared_ptr<AIStudioCubit> newStudioCubit()
{
    return std::make_shared<AIStudioCubit>(std::make_shared<StudioApiServiceImpl>(),
                                           std::make_shared<AvailableVirtualHumanApi>());
}

inline StudioMakers newStudioMakers()
{
    StudioMakers makers;
    makers.studioService = [] { return std::make_shared<StudioApiServiceImpl>(); };
    makers.capabilityApi = [] { return std::make_shared<CapabilityAPI>(); };
    makers.capabilityCubit = [] { return std::make_shared<CapabilityCubit>(std::make_shared<CapabilityAPI>()); };
    makers.mountCubit = [] { return std::make_shared<CapabilityMountCubit>(std::make_shared<CapabilityAPI>()); };
    return makers;
}

} // namespace mofan::test
