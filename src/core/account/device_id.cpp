/*
 * Answers with a fixed id under unit tests and otherwise with the host name, read on the first
 * such call.
 */
#include "core/account/device_id.h"

#include "core/config/environment.h"
#include "core/logging/log.h"

#include <QSysInfo>


namespace mofan {

namespace {

QString readComputerName()
{
    const QString name = QSysInfo::machineHostName();
    if (name.isEmpty())
        logError(QStringLiteral("Failed to get platform version"));
    return name;
}

} // namespace

QCoro::Task<QString> getDeviceId()
{
    if (detectEnvironment() == Environment::unitTest)
        co_return QString::fromLatin1(kTestDeviceId);
    // A static local is initialised once, so an empty name is kept too, and logged once.
    static const QString computerName = readComputerName();
    co_return computerName;
}

} // namespace mofan
