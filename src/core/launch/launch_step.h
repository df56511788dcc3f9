#pragma once
// The steps of a launcher run, in the order they run. Each is filled by the
// part of the application that owns it; five of them only make sense with a
// real desktop (error handler, platform information, hot keys, the interface,
// connectivity) and are left out of unit-test runs.
#include "core/config/environment.h"
#include "records/enum.h"

#include <array>

namespace mofan {

enum class LaunchStep {
    platformErrorHandler,
    localization,
    window,
    dataDirectory,
    platformInfo,
    hotKeyReset,
    userInterface,
    connectivity,
    articleSync,
    browserIdentity,
    updateFeed,
    analyticsSync,
    taskRunner,
};
MOFAN_ENUM(LaunchStep, platformErrorHandler, localization, window, dataDirectory, platformInfo, hotKeyReset,
           userInterface, connectivity, articleSync, browserIdentity, updateFeed, analyticsSync, taskRunner)

// Every step, in run order.
inline constexpr std::array kLaunchSteps = {
    LaunchStep::platformErrorHandler, LaunchStep::localization,  LaunchStep::window,
    LaunchStep::dataDirectory,        LaunchStep::platformInfo,  LaunchStep::hotKeyReset,
    LaunchStep::userInterface,        LaunchStep::connectivity,  LaunchStep::articleSync,
    LaunchStep::browserIdentity,      LaunchStep::updateFeed,    LaunchStep::analyticsSync,
    LaunchStep::taskRunner,
};

// Whether the step runs in the environment.
bool launchStepRunsIn(LaunchStep step, Environment environment);

} // namespace mofan
