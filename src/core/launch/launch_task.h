#pragma once
// One step of a launcher run. run() is awaited in list order; dispose() is
// awaited, in the same order, when the next run starts, and ends whatever the
// run started (timers, subscriptions).
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

struct LaunchContext;

class LaunchTask {
public:
    virtual ~LaunchTask() = default;

    // The class name, for logs and tests.
    virtual QString name() const = 0;
    virtual QCoro::Task<> run(LaunchContext& context) = 0;
    virtual QCoro::Task<> dispose() { co_return; }
};

} // namespace mofan
