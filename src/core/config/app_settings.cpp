/*
 * Keeps one process-wide set of values behind a single mutex. Getters return copies, so a caller
 * holds no reference that another thread could change under it. The constructor seeds the host,
 * version and support folder, and setters replace them later. The base URL alone has two layers: a
 * fixed address, and a callback that is asked when that address is empty.
 */
#include "core/config/app_settings.h"

#include <QStandardPaths>

namespace mofan {

namespace {
constexpr const char* kLogServerHostVariable = "LOG_SERVER_HOST";
}

AppSettings& AppSettings::instance()
{
    static AppSettings settings;
    return settings;
}

// AppDataLocation is built from the application and organization names, so a first instance() call
// made before those are set fixes a different folder until setSupportFolder() replaces it.
AppSettings::AppSettings()
    : logServerHost_(qEnvironmentVariable(kLogServerHostVariable).trimmed())
    , appVersion_(QStringLiteral(MOFAN_VERSION))
    , supportFolder_(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
{
}

QString AppSettings::logServerHost() const
{
    std::lock_guard lock(mutex_);
    return logServerHost_;
}

void AppSettings::setLogServerHost(const QString& host)
{
    std::lock_guard lock(mutex_);
    logServerHost_ = host.trimmed();
}

quint16 AppSettings::logServerPort() const
{
    std::lock_guard lock(mutex_);
    return logServerPort_;
}

void AppSettings::setLogServerPort(quint16 port)
{
    std::lock_guard lock(mutex_);
    logServerPort_ = port;
}

QString AppSettings::appVersion() const
{
    std::lock_guard lock(mutex_);
    return appVersion_;
}

void AppSettings::setAppVersion(const QString& version)
{
    std::lock_guard lock(mutex_);
    appVersion_ = version;
}

QString AppSettings::supportFolder() const
{
    std::lock_guard lock(mutex_);
    return supportFolder_;
}

void AppSettings::setSupportFolder(const QString& folder)
{
    std::lock_guard lock(mutex_);
    supportFolder_ = folder;
}

QString AppSettings::baseUrl() const
{
    std::function<QString()> source;
    {
        std::lock_guard lock(mutex_);
        // With neither an address nor a source this returns an empty string.
        if (!baseUrl_.isEmpty() || !baseUrlSource_)
            return baseUrl_;
        source = baseUrlSource_;
    }
    // Called after the lock is released: the source may throw or use AppSettings itself, and
    // std::mutex is not recursive, so such a call under the lock would deadlock.
    return source();
}

void AppSettings::setBaseUrlSource(std::function<QString()> source)
{
    std::lock_guard lock(mutex_);
    baseUrlSource_ = std::move(source);
}

void AppSettings::setBaseUrl(const QString& url)
{
    std::lock_guard lock(mutex_);
    baseUrl_ = url;
}

QString AppSettings::baseUrlOverride() const
{
    std::lock_guard lock(mutex_);
    return baseUrl_;
}

std::function<QString()> AppSettings::baseUrlSource() const
{
    std::lock_guard lock(mutex_);
    return baseUrlSource_;
}

} // namespace mofan
