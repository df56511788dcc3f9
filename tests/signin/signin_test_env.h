#pragma once
// What the sign-in tests share: a loopback server as the API, a support
// folder of their own (preferences, token key), the registry's key-value
// store and user repository, and readers of the stored user.
#include "core/account/user_repository.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "records/json_read.h"
#include "support/api_env.h"
#include "support/async.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mofan::test {

class SignInTestEnv : public ::testing::Test, protected ApiEnv {
protected:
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

    static Json failed(int code, const std::string& msg, Json data = nullptr)
    {
        return Json{{"code", code}, {"data", std::move(data)}, {"msg", msg}};
    }
    static Json user(const std::string& token)
    {
        return Json{{"uuid", "u-1"}, {"username", "墨帆作者"}, {"email", "a@b.c"}, {"token", token}};
    }
};

} // namespace mofan::test
