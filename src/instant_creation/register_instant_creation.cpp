#include "instant_creation/register_instant_creation.h"

#include "core/launch/launch_composition.h"
#include "core/registry/service_registry.h"
#include "instant_creation/image_clipboard_service.h"

namespace mofan {

void registerInstantCreation(LaunchComposition& launch)
{
    launch.registry().registerFactory<ImageClipboardService>([] { return std::make_shared<ImageClipboardService>(); });
}

} // namespace mofan
