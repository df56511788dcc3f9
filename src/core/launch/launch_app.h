#pragma once
// Relaunching the application: every change of the signed-in user, an
// expired login and the entry point call launchApp. Runs never overlap: a
// request made while a run is going queues one follow-up run, and further
// requests made meanwhile join that same follow-up. Each caller's await ends
// with the run that served it and rethrows that run's error.
#include "core/launch/launch_app_fn.h"

#include <qcoro/qcorotask.h>

namespace mofan {

struct LaunchPlan;

// Installs the plan every later run uses (the entry point does this once).
void setLaunchPlan(LaunchPlan plan);

// One launcher run with new LaunchOptions and the detected environment, on the
// process-wide registry.
QCoro::Task<> launchApp();

// Empties the stored user, then relaunches through `relaunch` (launchApp, or
// what a screen was handed in its place); without one it only signs out.
QCoro::Task<> signOutAndRelaunch(LaunchAppFn relaunch);

// Whether a run is going (for tests and diagnostics).
bool isLaunchRunning();

} // namespace mofan
