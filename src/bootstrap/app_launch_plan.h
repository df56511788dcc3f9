#pragma once
// The application's launch plan: its registrations, its task list and the
// downloads started after the tasks (FFmpeg, then the fonts, not awaited).
#include "bootstrap/bootstrap_options.h"
#include "core/launch/launch_plan.h"

namespace mofan {

LaunchPlan makeAppLaunchPlan(BootstrapOptions options = {});

// Starts prepareFfmpeg and prepareFonts without awaiting them; their errors
// go to the handler of uncaught errors.
void startBackgroundDownloads();

} // namespace mofan
