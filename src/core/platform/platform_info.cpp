/*
 * Answers questions about the application and the machine from two function-local statics. Each is
 * filled at its first request and not refreshed, so the application name and the settings must be
 * in place before then.
 */
#include "core/platform/platform_info.h"

#include "core/config/app_settings.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace mofan {

namespace {

const PackageInfo& package()
{
    static const PackageInfo info{
        QStringLiteral("墨帆"),
        QCoreApplication::applicationName(),
        AppSettings::instance().appVersion(),
    };
    return info;
}

const DeviceInfo& device()
{
    // A host name changed while the process runs is not noticed.
    static const DeviceInfo info{
        QSysInfo::machineHostName(),
        QSysInfo::prettyProductName(),
        QSysInfo::productVersion(),
        QSysInfo::kernelVersion(),
    };
    return info;
}

} // namespace

QCoro::Task<PackageInfo> PlatformInfo::packageInfo()
{
    // Nothing is awaited, so the task is finished at once; the caller gets its own copy.
    co_return package();
}

QCoro::Task<DeviceInfo> PlatformInfo::deviceInfo()
{
    co_return device();
}

} // namespace mofan
