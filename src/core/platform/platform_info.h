#pragma once
// The installed package and the machine, read once per process and then
// answered from memory.
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

struct PackageInfo {
    QString appName;
    QString packageName;
    QString version;
};

struct DeviceInfo {
    QString computerName;
    QString productName;
    QString productVersion;
    QString kernelVersion;
};

class PlatformInfo {
public:
    static QCoro::Task<PackageInfo> packageInfo();
    static QCoro::Task<DeviceInfo> deviceInfo();
};

} // namespace mofan
