#pragma once
// The launch tasks of one run, in order: platform error handler, localisation,
// main window, data directory, platform information, hot-key reset, user
// interface, connectivity, article sync, browser identity, update feed,
// analytics sync, scheduled-task runner. In the unit-test environment the
// platform error handler, platform information, hot-key reset, user interface
// and connectivity tasks are left out.
//
// Each task lives with what it starts: the core's widget-free tasks in
// core/launch, the window and interface tasks in shell/launch, a feature's
// own task in the feature's folder (accounts, analytics, scheduled_tasks).
// This list only puts them in order.
#include "bootstrap/bootstrap_options.h"
#include "core/launch/launch_plan.h"

#include <memory>
#include <vector>

namespace mofan {

class LaunchTask;

inline constexpr const char kWindowTitle[] = "墨帆";

std::vector<std::shared_ptr<LaunchTask>> buildLaunchTasks(const LaunchTaskInputs& inputs,
                                                          const BootstrapOptions& options);

} // namespace mofan
