/*
 * Installs logUncaughtPlatformError as the handler for uncaught errors, without awaiting anything.
 */
#include "core/launch/platform_error_task.h"

#include "core/logging/uncaught_error_hook.h"

namespace mofan {

QCoro::Task<> PlatformErrorTask::run(LaunchContext&)
{
    setUncaughtErrorHandler(&logUncaughtPlatformError);
    co_return;
}

} // namespace mofan
