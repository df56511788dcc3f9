#pragma once
// Process-wide settings of the core services: where the log server is, which
// version the app reports, where the app keeps its files and which server it
// talks to. Start-up fills them (environment file, build); tests point them at
// loopback listeners and temporary folders.
#include <QString>
#include <QtGlobal>

#include <functional>
#include <mutex>

namespace mofan {

class AppSettings {
public:
    static AppSettings& instance();

    // IPv4 address of the log server; empty means no log server (lines are dropped).
    QString logServerHost() const;
    void setLogServerHost(const QString& host);

    quint16 logServerPort() const;
    void setLogServerPort(quint16 port);

    // Version of the installed package, sent as "App-Version".
    QString appVersion() const;
    void setAppVersion(const QString& version);

    // The platform's application-support folder.
    QString supportFolder() const;
    void setSupportFolder(const QString& folder);

    // Base address of the server API; every API path is appended to it. An
    // address set here wins; otherwise the source gives it at each read (the
    // environment file's lazily read BASE_URL, which throws when missing).
    QString baseUrl() const;
    void setBaseUrl(const QString& url);
    void setBaseUrlSource(std::function<QString()> source);
    // The two parts baseUrl() reads, for code that puts them back later
    // (tests): the address set here (empty when none) and the source.
    QString baseUrlOverride() const;
    std::function<QString()> baseUrlSource() const;

    static constexpr quint16 kDefaultLogServerPort = 10000;

private:
    AppSettings();

    mutable std::mutex mutex_;
    QString logServerHost_;
    quint16 logServerPort_ = kDefaultLogServerPort;
    QString appVersion_;
    QString supportFolder_;
    QString baseUrl_;
    std::function<QString()> baseUrlSource_;
};

} // namespace mofan
