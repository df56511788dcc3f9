#include "core/logging/uncaught_error_hook.h"

#include "core/logging/log.h"

#include <QDebug>

#include <mutex>

namespace mofan {

namespace {

struct HookState {
    std::mutex mutex;
    UncaughtErrorHandler handler;
};

HookState& hookState()
{
    static HookState state;
    return state;
}

QCoro::Task<void> guarded(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        reportUncaughtError(std::current_exception());
    }
}

} // namespace

void setUncaughtErrorHandler(UncaughtErrorHandler handler)
{
    auto& state = hookState();
    std::lock_guard lock(state.mutex);
    state.handler = std::move(handler);
}

void reportUncaughtError(std::exception_ptr error, const QString& stackTrace)
{
    UncaughtErrorHandler handler;
    {
        auto& state = hookState();
        std::lock_guard lock(state.mutex);
        handler = state.handler;
    }
    if (handler && handler(error, stackTrace))
        return;
    qCritical().noquote() << "Uncaught error:" << describeException(error);
}

bool logUncaughtPlatformError(std::exception_ptr error, const QString& stackTrace)
{
    Q_UNUSED(stackTrace);
    logError(QStringLiteral("Uncaught platform error"), error);
    return true;
}

void runDetached(QCoro::Task<void> task)
{
    // The guarding coroutine starts at once and owns the task until it ends.
    [[maybe_unused]] auto running = guarded(std::move(task));
}

} // namespace mofan
