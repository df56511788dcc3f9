#include "bootstrap/app_launch_plan.h"

#include "bootstrap/compose_app.h"
#include "core/launch/composed_launch_plan.h"
#include "core/launch/ffmpeg_setup.h"
#include "core/launch/font_setup.h"
#include "core/state/run_detached.h"
#include "kit/text/application_font.h"
#include "shell/composition/app_composition.h"

namespace mofan {

void startBackgroundDownloads()
{
    runDetached(prepareFfmpeg());
    runDetached(prepareFontsAtStart(&loadApplicationFont));
}

LaunchPlan makeAppLaunchPlan(LaunchComposition::Options options, AdjustComposition adjust)
{
    auto compose = [options = std::move(options), adjust = std::move(adjust)](
                       ServiceRegistry& registry, Environment environment,
                       std::shared_ptr<LaunchOptions> launchOptions) -> std::shared_ptr<LaunchComposition> {
        auto app = std::make_shared<AppComposition>(registry, environment, std::move(launchOptions), options);
        composeApp(*app);
        if (adjust)
            adjust(*app);
        return app;
    };
    return composedLaunchPlan(std::move(compose), &startBackgroundDownloads);
}

} // namespace mofan
