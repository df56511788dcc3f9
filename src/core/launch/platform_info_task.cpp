/*
 * Awaits the package information, then the device information; only the second is guarded, so an
 * error of the first ends the task.
 */
#include "core/launch/platform_info_task.h"

#include "core/logging/log.h"
#include "core/logging/log_text.h"
#include "core/platform/platform_info.h"

namespace mofan {

QCoro::Task<> PlatformInfoTask::run(LaunchContext&)
{
    co_await PlatformInfo::packageInfo();
    try {
        co_await PlatformInfo::deviceInfo();
    } catch (...) {
        logError(QStringLiteral("Failed to get platform version, ") + describeException(std::current_exception()));
    }
}

} // namespace mofan
