#pragma once
// What follows a change of the user's name or icon: the change is confirmed
// only once the server stored it, a failure is shown instead, and after a
// stored change the app starts anew a second later so every view shows the
// new profile. The wait runs on the app clock and goes on when the settings
// close meanwhile.
#include "core/launch/launch_app_fn.h"
#include "core/result/result.h"

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

namespace mofan {

inline constexpr qint64 kRelaunchAfterChangeMs = 1000;

// Nothing once the change is stored, else the text to show (the server's
// message, a transport error's, or a general one).
QCoro::Task<std::optional<QString>> profileChangeFailure(QCoro::Task<Result<bool>> change);

// The success toast, or the failure as an error toast, over `context`.
void reportProfileChange(QWidget* context, const std::optional<QString>& failure);

QCoro::Task<> relaunchAfterChange(LaunchAppFn launchApp);

} // namespace mofan
