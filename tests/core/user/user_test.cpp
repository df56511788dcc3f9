/*
 * Checks how the signed-in user is stored, read back and compared, and how UserInfo maps to JSON.
 * saveStoredUser takes the sign-in JSON, protects its token and writes the record to the
 * preferences; readCurrentUser turns it into a new UserInfo, or gives none. RunSignIn keeps the
 * sign-in seen at one moment and later compares it with the stored one. The storage tests share a
 * fixture with a support folder and a registered store, while the JSON tests need neither.
 */
#include "core/account/user_repository.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "core/user/run_sign_in.h"
#include "core/user/token_protector.h"
#include "core/user/user_info.h"
#include "records/json_read.h"
#include "support/async.h"
#include "support/scoped_registry.h"
#include "support/scoped_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::runTask;

namespace {

// The key the signed-in user is stored under, written out rather than taken
// from the code: installed copies already hold it there.
const QString kUserTestStoredKey = QStringLiteral("ukeyprod");

// Each test gets its own support folder: its own preferences file and token key.
class UserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings_->setSupportFolder(dir_.path());
        // The code under test gets its store from the registry, so this must happen before a
        // repository is used. Each store is a new object, and they meet in the same file under the
        // support folder.
        registry_->registerFactory<KeyValueStore>([] { return std::make_shared<PreferencesKeyValueStore>(); });
    }

    // Reads the raw record, past the repository, so the token is seen as stored. A missing key
    // gives <missing>, which keeps it apart from a key that holds empty text.
    QString storedText()
    {
        PreferencesKeyValueStore store;
        auto read = runTask(store.read(kUserTestStoredKey));
        return read.isRight() ? read.value() : QStringLiteral("<missing>");
    }
    // Writes past the repository too, so the text goes in without protection and may be malformed.
    void storeText(const QString& text)
    {
        PreferencesKeyValueStore store;
        runTask(store.write(kUserTestStoredKey, text));
    }

    mofan::test::ScopedSettings settings_;
    mofan::test::ScopedRegistry registry_;
    QTemporaryDir dir_;
};

// Holds values that are easy to get wrong: non-ASCII text, a null, a nested list and a capacity
// with a fraction. The token contains SECRET so that tests can search their output for it.
const char* kSignInData = R"({"uuid":"u-1","username":"墨帆作者","email":"a@b.c","icon_url":null,)"
                          R"("user_workspaces":[{"id":"w1","name":"默认","uuid":"wu1","opened":true,)"
                          R"("views":[{"id":"v1","name":"doc"}]}],)"
                          R"("token":"tok-SECRET-123","configs":{"aliyun_bucket":"b"},)"
                          R"("total_capacity":1024,"used_capacity":12.9})";

} // namespace

TEST_F(UserTest, SavedTokenIsProtectedAndReadBack)
{
    UserRepository repository;
    runTask(repository.saveStoredUser(kSignInData));

    const QString stored = storedText();
    EXPECT_FALSE(stored.contains("tok-SECRET-123"));
    // A fragment is looked for as well, since a token stored in part would pass the check above.
    EXPECT_FALSE(stored.contains("SECRET"));
    EXPECT_TRUE(stored.contains("墨帆作者")) << "the rest of the record is kept as it was";

    const Ref<UserInfo> user = runTask(readCurrentUser());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->tokenText(), "tok-SECRET-123");
    EXPECT_EQ(user->uuid, Nullable<QString>("u-1"));
    EXPECT_EQ(user->username, Nullable<QString>("墨帆作者"));
    EXPECT_TRUE(user->iconUrl.isNull());
    ASSERT_TRUE(user->userWorkspaces);
    ASSERT_EQ(user->userWorkspaces->size(), 1);
    EXPECT_EQ(user->userWorkspaces->front().id, "w1");
    EXPECT_EQ(user->userWorkspaces->front().opened, Nullable<bool>(true));
    ASSERT_TRUE(user->configs);
    EXPECT_EQ(user->configs->aliyunBucket, Nullable<QString>("b"));
    EXPECT_EQ(user->totalCapacity, Nullable<std::int64_t>(1024));
    // The stored 12.9 loses its fraction and is not rounded to 13.
    EXPECT_EQ(user->usedCapacity, Nullable<std::int64_t>(12));

    // Reading again gives a new object: the user compares by identity.
    EXPECT_FALSE(runTask(readCurrentUser()) == user);
}

TEST_F(UserTest, ClearedUserReadsAsNoUserWhileTheKeyHoldsEmptyText)
{
    UserRepository repository;
    runTask(repository.saveStoredUser(kSignInData));
    runTask(repository.clearStoredUser());
    // Empty text and not <missing>: clearing overwrites the value and leaves the key in place.
    EXPECT_EQ(storedText(), QString());
    EXPECT_FALSE(runTask(readCurrentUser()));
}

TEST_F(UserTest, ARunSignInHoldsOnlyWhileTheSameSignInIsStored)
{
    UserRepository repository;
    EXPECT_FALSE(runTask(RunSignIn::current()).isSignedIn());
    // The inner runTask takes the sign-in and the outer one asks it. Being signed out both times
    // does not count as the same sign-in.
    EXPECT_FALSE(runTask(runTask(RunSignIn::current()).holds())) << "nobody signed in holds nothing";

    runTask(repository.saveStoredUser(kSignInData));
    // Taken once and asked again after each change below, so the answers compare this one snapshot
    // with the store.
    const RunSignIn signIn = runTask(RunSignIn::current());
    ASSERT_TRUE(signIn.isSignedIn());
    EXPECT_TRUE(runTask(signIn.holds()));

    runTask(repository.clearStoredUser());
    EXPECT_FALSE(runTask(signIn.holds())) << "signed out";

    // The same user signed in again has a new token: a new sign-in.
    QString again = QString::fromUtf8(kSignInData);
    // The uuid stays u-1, so the token alone makes the difference.
    again.replace("tok-SECRET-123", "tok-SECRET-456");
    runTask(repository.saveStoredUser(again));
    EXPECT_FALSE(runTask(signIn.holds()));

    QString other = QString::fromUtf8(kSignInData);
    // The reverse case: the token is the first one again and only the uuid differs.
    other.replace("\"u-1\"", "\"u-2\"");
    runTask(repository.saveStoredUser(other));
    EXPECT_FALSE(runTask(signIn.holds())) << "another user with the first token";

    // Earlier refusals do not use the snapshot up; it holds again once uuid and token both match.
    runTask(repository.saveStoredUser(kSignInData));
    EXPECT_TRUE(runTask(signIn.holds())) << "the first sign-in stored again";
}

TEST_F(UserTest, StoredTextsThatGiveNoUserOrAUser)
{
    struct Case {
        const char* name;
        QString stored; // null: nothing stored under the key
        bool hasUser;
    };
    // Two large numbers part ways: 1e400 is beyond the range of a double and costs the whole
    // record, while 18446744073709551616 is 2 to the 64th, too big for 64 bits but still a valid
    // real, so the user is kept. The deep nesting must end as no user and not as an exhausted
    // stack. No case saves through the repository, so no token key is made for the protected one.
    const QList<Case> cases = {
        {"no key", QString(), false},
        {"empty text", "", false},
        {"not JSON", "{uuid", false},
        {"JSON but no object", "[1,2]", false},
        {"text of the wrong kind", R"({"uuid":5})", false},
        {"workspace without id", R"({"user_workspaces":[{"name":"n","uuid":"u"}]})", false},
        {"capacity of the wrong kind", R"({"total_capacity":"10"})", false},
        {"protected token without its key", R"({"token":"mofan-gcm1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"})", false},
        {"nested 100,000 deep", QString(100'000, u'[') + QString(100'000, u']'), false},
        {"capacity beyond a real", R"({"total_capacity":1e400})", false},
        {"capacity beyond 64 bits", R"({"total_capacity":18446744073709551616})", true},
        {"plain-text token", R"({"token":"plain"})", true},
        {"empty object", "{}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Asks isNull and not isEmpty, because "" is an empty but non-null QString and has to be
        // stored as text.
        if (c.stored.isNull()) {
            PreferencesKeyValueStore store;
            runTask(store.remove(kUserTestStoredKey));
        } else {
            storeText(c.stored);
        }
        EXPECT_EQ(bool(runTask(readCurrentUser())), c.hasUser);
    }
    storeText(R"({"token":"plain"})");
    EXPECT_EQ(runTask(readCurrentUser())->tokenText(), "plain");
}

TEST(UserInfoJsonTest, ReadingRules)
{
    // The parse result is dereferenced at once, so the texts below are all valid JSON and what
    // fails is fromJson.
    const auto read = [](const char* text) { return UserInfo::fromJson(*parseJson(QByteArray(text))); };

    // Keys left out read as null, and 10.7 is cut to 10.
    const UserInfo bare = read(R"({"uuid":"u","total_capacity":10.7,"used_capacity":3})");
    EXPECT_TRUE(bare.configs.isNull());
    EXPECT_TRUE(bare.userWorkspaces.isNull());
    EXPECT_TRUE(bare.token.isNull());
    EXPECT_EQ(bare.totalCapacity, Nullable<std::int64_t>(10));
    EXPECT_EQ(bare.usedCapacity, Nullable<std::int64_t>(3));

    // A key that holds null reads the same as one left out.
    const UserInfo nulls = read(R"({"configs":null,"user_workspaces":null,"email":null})");
    EXPECT_TRUE(nulls.configs.isNull());
    EXPECT_TRUE(nulls.userWorkspaces.isNull());
    EXPECT_TRUE(nulls.email.isNull());

    // A field may be null or absent but not of another type: true does not pass for a number, nor
    // an object for a list. One workspace without its uuid fails the whole record.
    for (const char* wrong : {R"({"email":1})", R"({"configs":"x"})", R"({"configs":{"qiniu_domain":2}})",
                              R"({"user_workspaces":{}})", R"({"user_workspaces":[{"id":"i","name":"n"}]})",
                              R"({"user_workspaces":[{"id":"i","name":"n","uuid":"u","opened":"yes"}]})",
                              R"({"used_capacity":true})"})
        EXPECT_THROW(read(wrong), JsonReadError) << wrong;
}

TEST(UserInfoJsonTest, WritesAllNineKeysInOrderWithNulls)
{
    UserInfo user;
    user.uuid = QStringLiteral("u");
    user.token = Secret("t");
    user.totalCapacity = 7;
    // Compared as text because the order of the keys is part of the check. Fields not set are
    // written as null and not left out.
    EXPECT_EQ(jsonToText(user.toJson()),
              R"({"uuid":"u","username":null,"email":null,"icon_url":null,"user_workspaces":null,)"
              R"("token":"t","configs":null,"total_capacity":7,"used_capacity":null})");

    const Json full = *parseJson(QByteArray(kSignInData));
    // Reads, writes and reads again. The first reading already cuts 12.9 to 12, so the result is
    // compared with the first written form and not with the source text.
    const UserInfo again = UserInfo::fromJson(UserInfo::fromJson(full).toJson());
    EXPECT_EQ(jsonToText(again.toJson()), jsonToText(UserInfo::fromJson(full).toJson()));
    // The entries of views are carried through as plain JSON, with their keys unchanged.
    EXPECT_EQ(again.userWorkspaces->front().views->front(), (Json{{"id", "v1"}, {"name", "doc"}}));
}

TEST(UserInfoJsonTest, UserAndTokenNeverPrintTheToken)
{
    UserInfo user;
    user.token = Secret("tok-SECRET");
    // The user is printed through its Ref and the token on its own, since either could end up in a
    // log line.
    const Ref<UserInfo> ref = makeRef<UserInfo>(user);
    EXPECT_FALSE(toString(ref).contains("SECRET"));
    EXPECT_FALSE(toString(user.token).contains("SECRET"));
    // The printed form is a fixed text, so no other field of the user shows either.
    EXPECT_EQ(toString(ref), "Instance of 'UserInfo'");
}
