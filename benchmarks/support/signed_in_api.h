#pragma once
// The app's server API for a benchmark that talks to a loopback server: the
// settings' support folder and base address, the registry's key-value store,
// and a signed-in user (uuid "u1", token "tok-1") stored as the app reads
// it. The event loop runs until each wait is over.
#include "core/config/app_settings.h"
#include "core/registry/service_registry.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace mofan::bench {

inline void runEventsUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

template <class T>
void runEventsUntilDone(QCoro::Task<T> task)
{
    bool done = false;
    auto wait = [](QCoro::Task<T> running, bool* finished) -> QCoro::Task<> {
        co_await running;
        *finished = true;
    }(std::move(task), &done);
    runEventsUntil([&done] { return done; });
}

inline void useSignedInApi(const QString& supportFolder, const QString& baseUrl)
{
    AppSettings::instance().setSupportFolder(supportFolder);
    AppSettings::instance().setBaseUrl(baseUrl);
    ServiceRegistry::instance().registerFactory<KeyValueStore>(
        [] { return std::make_shared<PreferencesKeyValueStore>(); });
    PreferencesKeyValueStore store;
    runEventsUntilDone(store.write(QString::fromLatin1(kStoredUserKey),
                                   protectStoredUserText(QStringLiteral(R"({"uuid":"u1","token":"tok-1"})"))));
}

} // namespace mofan::bench
