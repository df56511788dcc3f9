#pragma once
// The application's launch plan: every run composes the application anew
// (composeApp) on the reset registry, runs its launch steps and then starts
// the downloads (FFmpeg, then the fonts, not awaited); two seconds later the
// heap's free pages go back to the system.
#include "core/launch/launch_composition.h"
#include "core/launch/launch_plan.h"

#include <functional>

namespace mofan {

class AppComposition;

// Changes a run's composition once every part has registered (tests put their
// own browser probe or interface in place).
using AdjustComposition = std::function<void(AppComposition&)>;

LaunchPlan makeAppLaunchPlan(LaunchComposition::Options options = {}, AdjustComposition adjust = {});

// Starts prepareFfmpeg and prepareFonts without awaiting them; their errors
// go to the handler of uncaught errors.
void startBackgroundDownloads();

} // namespace mofan
