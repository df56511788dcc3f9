/*
 * Picks the data folder for a release or a unit-test run from environment variables that are read
 * again at each call, so a change takes effect at once.
 */
#include "core/config/environment.h"

#include "core/config/app_settings.h"
#include "core/config/private_files.h"

#include <QDir>

#include <stdexcept>

namespace mofan {

Environment detectEnvironment()
{
    // A marker set to an empty string counts as unset and gives release.
    return qEnvironmentVariableIsEmpty(kUnitTestMarkerVariable) ? Environment::release : Environment::unitTest;
}

QString environmentDataDirectory(Environment environment)
{
    if (environment == Environment::unitTest) {
        const QString own = qEnvironmentVariable(kTestSandboxVariable);
        // The sandbox value is returned as given, so a relative one stays relative.
        return own.isEmpty() ? QDir::current().absoluteFilePath(QStringLiteral(".sandbox")) : own;
    }
    const QString support = AppSettings::instance().supportFolder();
    if (support.isEmpty())
        throw std::runtime_error("The platform gives no application-support folder");
    const QString folder = QDir(support).absoluteFilePath(QStringLiteral("data"));
    if (!makePrivateFolder(folder))
        throw std::runtime_error(("Cannot create the data folder " + folder).toStdString());
    return folder;
}

QCoro::Task<QString> environmentDataDirectory()
{
    // A throw from the folder lookup reaches the caller when it awaits the task.
    co_return environmentDataDirectory(detectEnvironment());
}

} // namespace mofan
