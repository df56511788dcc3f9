#include "accounts/register_accounts.h"

#include "accounts/fetch_browser_info_task.h"
#include "core/launch/launch_composition.h"

namespace mofan {

void registerAccounts(LaunchComposition& launch)
{
    LaunchComposition* at = &launch;
    launch.setLaunchTask(LaunchStep::browserIdentity, [at](const LaunchTaskInputs&) {
        FetchBrowserInfoTask::Options options;
        options.startAfter = at->firstFrame();
        options.clock = &at->clock();
        return std::make_shared<FetchBrowserInfoTask>(std::move(options));
    });
}

} // namespace mofan
