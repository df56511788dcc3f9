#pragma once
// The core's part of every run. Services: the run's options and the launcher,
// the key-value store, the data-path settings (the test variant in
// `unitTest`), the image cache, the process-wide DatabaseManager, the user
// repository, the expired-login bloc (made now, one per run) and the
// connectivity monitor. Launch steps: the platform error handler, the data
// directory, the platform information, connectivity and the update feed.
#include <memory>

namespace mofan {

class DatabaseManager;
class LaunchComposition;

void registerCore(LaunchComposition& launch);

// The one DatabaseManager of the process, made at its first use and never
// replaced, so databases opened by an earlier run stay open across relaunches.
std::shared_ptr<DatabaseManager> processDatabaseManager();

} // namespace mofan
