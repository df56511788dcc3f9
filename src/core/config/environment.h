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
// The `unitTest` data folder when set: the test program gives each run a
// folder of its own, so runs side by side and earlier runs share no files
// (an image cached under a loopback address whose port a later server reuses).
inline constexpr const char kTestSandboxVariable[] = "MOFAN_TEST_SANDBOX";

Environment detectEnvironment();

// The data folder of an environment: "data" in the application-support folder
// for `release` (created when missing; throws when it cannot be), for
// `unitTest` the folder MOFAN_TEST_SANDBOX names, else ".sandbox" in the
// current directory (not created).
QString environmentDataDirectory(Environment environment);
QCoro::Task<QString> environmentDataDirectory();

} // namespace mofan
