#include "core/state/run_detached.h"

#include "core/logging/uncaught_error_hook.h"

#include <exception>
#include <utility>

namespace mofan {

namespace {

QCoro::Task<void> guarded(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        reportUncaughtError(std::current_exception());
    }
}

} // namespace

void runDetached(QCoro::Task<void> task)
{
    // The guarding coroutine starts at once and owns the task until it ends;
    // this is the only place a task is dropped unawaited.
    [[maybe_unused]] auto running = guarded(std::move(task));
}

} // namespace mofan
