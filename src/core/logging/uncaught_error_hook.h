#pragma once
// Where errors end up that nothing else caught: work started without anyone
// awaiting it (runDetached) hands its escaping error here.
// The platform error task installs logUncaughtPlatformError as the handler.
#include <QString>

#include <exception>
#include <functional>

namespace mofan {

// Returns whether the error was handled.
using UncaughtErrorHandler = std::function<bool(std::exception_ptr error, const QString& stackTrace)>;

void setUncaughtErrorHandler(UncaughtErrorHandler handler);

// Hands the error to the installed handler. Without one, or when the handler
// declines it, the error is printed on the console.
void reportUncaughtError(std::exception_ptr error, const QString& stackTrace = {});

// The handler of the platform error task: one error line, "Uncaught platform
// error" with the error; the stack trace is ignored. Always handles the error.
bool logUncaughtPlatformError(std::exception_ptr error, const QString& stackTrace);

} // namespace mofan
