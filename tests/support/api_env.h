#pragma once
// A loopback server as the API for one test: the app settings point at it and
// at a support folder of the test's own (preferences, token key), and the
// registry holds the key-value store and the user repository. Mix it into a
// fixture:
//
//   class MyTest : public ::testing::Test, protected test::ApiEnv {};
//   server_.replyJson("GET", "/api/v1/get-user", ...);
#include "core/account/user_repository.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "records/json_read.h"
#include "support/async.h"
#include "support/scoped_registry.h"
#include "support/scoped_settings.h"
#include "support/test_server.h"

#include <QTemporaryDir>

namespace mofan::test {

class ApiEnv {
protected:
    ApiEnv()
    {
        settings_->setSupportFolder(dir_.path());
        settings_->setBaseUrl(server_.baseUrl());
        registry_->registerFactory<KeyValueStore>([] { return std::make_shared<PreferencesKeyValueStore>(); });
        registry_->registerFactory<UserRepository>([] { return std::make_shared<UserRepository>(); });
    }

    static Json ok(Json data) { return Json{{"code", 0}, {"data", std::move(data)}, {"msg", ""}}; }
    static Json refused(const std::string& msg) { return Json{{"code", 1}, {"data", nullptr}, {"msg", msg}}; }

    // Stores the user record (with its token) as the signed-in user.
    void signIn(const Json& user)
    {
        PreferencesKeyValueStore store;
        runTask(store.write(QString::fromLatin1(kStoredUserKey), protectStoredUserText(jsonToText(user))));
    }
    // The text under "ukeyprod"; "<missing>" when the key is absent.
    QString storedUserText()
    {
        PreferencesKeyValueStore store;
        auto read = runTask(store.read(QString::fromLatin1(kStoredUserKey)));
        return read.isRight() ? read.value() : QStringLiteral("<missing>");
    }

    ScopedSettings settings_;
    ScopedRegistry registry_;
    QTemporaryDir dir_;
    TestServer server_;
};

} // namespace mofan::test
