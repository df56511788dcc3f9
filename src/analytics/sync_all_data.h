#pragma once
// Reports the statistics of the user's published works: asks the server which
// accounts to read and runs each account's data runner, one after another.
// Never raises. Once the context's stop is set (its launch task was
// disposed) no further account runs.
#include "analytics/runners/task_runner.h"

#include <qcoro/qcorotask.h>

namespace mofan {

QCoro::Task<> syncAllData(AnalyticsRunnerContext context);

} // namespace mofan
