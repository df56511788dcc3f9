/*
 * Waits on the app clock, then runs the launch function unless it is empty.
 */
#include "settings/views/relaunch_after_change.h"

#include "core/clock/clock.h"

namespace mofan {

QCoro::Task<> relaunchAfterChange(LaunchAppFn launchApp)
{
    co_await Clock::instance().delay(kRelaunchAfterChangeMs);
    if (launchApp)
        co_await launchApp();
}

} // namespace mofan
