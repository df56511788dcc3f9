#pragma once
// After the user's name or icon changed, the app starts anew a second later
// so every view shows the new profile. The wait runs on the app clock and
// goes on when the settings close meanwhile.
#include "core/launch/launch_app_fn.h"

#include <QCoro/QCoroTask>

namespace mofan {

inline constexpr qint64 kRelaunchAfterChangeMs = 1000;

QCoro::Task<> relaunchAfterChange(LaunchAppFn launchApp);

} // namespace mofan
