#pragma once
// The data runner of an account's platform key (compared exactly); nothing
// for a platform without one.
#include "analytics/runners/task_runner.h"

#include <memory>

namespace mofan {

std::shared_ptr<TaskRunner> createRunner(const AnalyticsAccount& account, const AnalyticsRunnerContext& context);

} // namespace mofan
