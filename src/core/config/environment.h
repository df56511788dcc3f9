#pragma once
// The run environment, worked out afresh wherever it matters: `unitTest` when
// the test runner's marker variable MOFAN_UNIT_TEST is set, `release` otherwise.
#include "records/enum.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

enum class Environment { release, unitTest };
MOFAN_ENUM(Environment, release, unitTest)

inline constexpr const char kUnitTestMarkerVariable[] = "MOFAN_UNIT_TEST";

Environment detectEnvironment();

// The data folder of an environment: "data" in the application-support folder
// for `release` (created when missing; throws when it cannot be), ".sandbox"
// in the current directory for `unitTest` (not created).
QString environmentDataDirectory(Environment environment);
QCoro::Task<QString> environmentDataDirectory();

} // namespace mofan
