/*
 * Keeps one process-wide handler for errors that nothing caught and passes such errors to it,
 * falling back to the console. The handler sits behind a mutex, so it can be installed and used
 * from different threads.
 */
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

} // namespace

void setUncaughtErrorHandler(UncaughtErrorHandler handler)
{
    auto& state = hookState();
    std::lock_guard lock(state.mutex);
    state.handler = std::move(handler);
}

void reportUncaughtError(std::exception_ptr error, const QString& stackTrace)
{
    // The handler is copied under the lock and called after its release. A handler that reports an
    // error or installs another handler would otherwise deadlock on the mutex, which is not
    // recursive.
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
    // The exception_ptr picks the logError template, which gets its text through toLogText and
    // describeException.
    logError(QStringLiteral("Uncaught platform error"), error);
    return true;
}

} // namespace mofan
