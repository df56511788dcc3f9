/*
 * Decides from the environment alone whether a launch step takes part in a run.
 */
#include "core/launch/launch_step.h"

namespace mofan {

bool launchStepRunsIn(LaunchStep step, Environment environment)
{
    if (environment != Environment::unitTest)
        return true;
    switch (step) {
    case LaunchStep::platformErrorHandler:
    case LaunchStep::platformInfo:
    case LaunchStep::hotKeyReset:
    case LaunchStep::userInterface:
    case LaunchStep::connectivity:
        return false;
    // A step newly added to the enum runs in unit tests too unless it is listed above.
    default:
        return true;
    }
}

} // namespace mofan
