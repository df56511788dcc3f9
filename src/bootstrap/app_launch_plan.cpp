#include "bootstrap/app_launch_plan.h"

#include "bootstrap/compose_app.h"
#include "core/clock/clock.h"
#include "core/clock/timer_handle.h"
#include "core/launch/composed_launch_plan.h"
#include "core/launch/ffmpeg_setup.h"
#include "core/launch/font_setup.h"
#include "core/state/run_detached.h"
#include "kit/text/application_font.h"
#include "platform/memory/relocation_pages.h"
#include "shell/composition/app_composition.h"

#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace mofan {

namespace {

// Long enough for the first screen to settle after a launch.
constexpr qint64 kHeapTrimAfterLaunchMs = 2000;

// What a launch holds for a moment (the translation files and font lists read,
// the first replies, the first screen's layout) leaves free pages inside the
// heap that the allocator keeps for later; they go back to the system once
// the first screen has settled (about 2 MiB at the idle sign-in window), with
// the relocation tables the loader read at start and never reads again. A
// later launch moves the pending trim on.
void trimHeapAfterLaunch(TimerHandle& trim)
{
    trim = Clock::instance().singleShot(kHeapTrimAfterLaunchMs, [] {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
        releaseRelocationPages();
    });
}

} // namespace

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
    // The plan's copies share the pending trim.
    auto trim = std::make_shared<TimerHandle>();
    return composedLaunchPlan(std::move(compose), [trim] {
        startBackgroundDownloads();
        trimHeapAfterLaunch(*trim);
    });
}

} // namespace mofan
