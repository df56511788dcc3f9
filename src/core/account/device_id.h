#pragma once
// The id this computer sends as "device_id" after a sign-in: the computer's
// name, or "test_device_id" in unit-test runs.
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

inline constexpr const char kTestDeviceId[] = "test_device_id";

// The computer's name is read once per process and then reused.
QCoro::Task<QString> getDeviceId();

} // namespace mofan
