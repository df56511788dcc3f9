#pragma once
// What the sign-in tests share: a loopback server as the API, a support
// folder of their own (preferences, token key), the registry's key-value
// store and user repository, and readers of the stored user.
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "core/user/user_repository.h"
#include "records/json_read.h"
#include "support/async.h"
#include "support/scoped_registry.h"
#include "support/scoped_settings.h"
#include "support/test_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mofan::test {

class SignInTestEnv : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings_->setSupportFolder(dir_.path());
        settings_->setBaseUrl(server_.baseUrl());
        registry_->registerFactory<KeyValueStore>([] { return std::make_shared<PreferencesKeyValueStore>(); });
        registry_->registerFactory<UserRepository>([] { return std::make_shared<UserRepository>(); });
    }

    // The raw text under "ukeyprod"; "<missing>" when the key is absent.
    QString storedText()
    {
        PreferencesKeyValueStore store;
        auto read = runTask(store.read(QString::fromLatin1(kStoredUserKey)));
        return read.isRight() ? read.value() : QStringLiteral("<missing>");
    }
    void storeText(const QString& text)
    {
        PreferencesKeyValueStore store;
        runTask(store.write(QString::fromLatin1(kStoredUserKey), text));
    }
    Ref<UserInfo> storedUser() { return runTask(readCurrentUser()); }

    static Json ok(Json data) { return Json{{"code", 0}, {"data", std::move(data)}, {"msg", ""}}; }
    static Json failed(int code, const std::string& msg, Json data = nullptr)
    {
        return Json{{"code", code}, {"data", std::move(data)}, {"msg", msg}};
    }
    static Json user(const std::string& token)
    {
        return Json{{"uuid", "u-1"}, {"username", "墨帆作者"}, {"email", "a@b.c"}, {"token", token}};
    }

    ScopedSettings settings_;
    ScopedRegistry registry_;
    QTemporaryDir dir_;
    TestServer server_;
};

} // namespace mofan::test
