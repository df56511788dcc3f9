#pragma once
// The process-wide app settings for one test: saved when the guard is made and
// put back when it goes, also when an ASSERT ends the test early, so nothing a
// test points elsewhere (support folder, server, log server) reaches the next.
//
//   test::ScopedSettings settings;
//   settings->setBaseUrl(server.baseUrl());
#include "core/config/app_settings.h"

#include <QString>

#include <functional>

namespace mofan::test {

class ScopedSettings {
public:
    ScopedSettings()
    {
        const AppSettings& s = AppSettings::instance();
        logServerHost_ = s.logServerHost();
        logServerPort_ = s.logServerPort();
        appVersion_ = s.appVersion();
        supportFolder_ = s.supportFolder();
        baseUrl_ = s.baseUrlOverride();
        baseUrlSource_ = s.baseUrlSource();
    }
    ~ScopedSettings()
    {
        AppSettings& s = AppSettings::instance();
        s.setLogServerHost(logServerHost_);
        s.setLogServerPort(logServerPort_);
        s.setAppVersion(appVersion_);
        s.setSupportFolder(supportFolder_);
        s.setBaseUrl(baseUrl_);
        s.setBaseUrlSource(baseUrlSource_);
    }
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

    AppSettings& operator*() const { return AppSettings::instance(); }
    AppSettings* operator->() const { return &AppSettings::instance(); }

private:
    QString logServerHost_;
    quint16 logServerPort_ = 0;
    QString appVersion_;
    QString supportFolder_;
    QString baseUrl_;
    std::function<QString()> baseUrlSource_;
};

} // namespace mofan::test
