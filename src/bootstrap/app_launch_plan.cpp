#include "bootstrap/app_launch_plan.h"

#include "bootstrap/launch_task_list.h"
#include "bootstrap/register_dependencies.h"
#include "core/launch/ffmpeg_setup.h"
#include "core/launch/font_setup.h"
#include "core/state/run_detached.h"
#include "kit/text/application_font.h"

namespace mofan {

void startBackgroundDownloads()
{
    runDetached(prepareFfmpeg());
    runDetached(prepareFonts(&loadApplicationFont));
}

LaunchPlan makeAppLaunchPlan(BootstrapOptions options)
{
    LaunchPlan plan;
    plan.registerDependencies = [](ServiceRegistry& registry, Environment environment,
                                   std::shared_ptr<LaunchOptions> launchOptions) {
        return registerDependencies(registry, environment, std::move(launchOptions));
    };
    plan.buildTasks = [options](const LaunchTaskInputs& inputs) { return buildLaunchTasks(inputs, options); };
    plan.startBackgroundWork = &startBackgroundDownloads;
    return plan;
}

} // namespace mofan
