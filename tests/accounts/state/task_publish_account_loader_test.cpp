// The scheduled-task runner's loader of platform accounts: a fresh account
// holder per lookup for the first page, handing on small copies once.
#include "accounts/state/task_publish_account_loader.h"

#include "accounts/models/platform_entity.h"
#include "accounts/services/cookie_store.h"
#include "accounts/state/platform_bloc.h"
#include "core/storage/key_value_store.h"
#include "support/api_env.h"
#include "support/async.h"

#include <gtest/gtest.h>

#include <optional>

using namespace mofan;
using mofan::test::pumpUntil;

namespace {

// Drives the loader against a scripted HTTP server and checks what reaches its callback. One test
// calls the copying function directly, with no server involved. The other follows the whole path:
// the factory makes a holder, the holder asks for the list, the callback gets the copies and the
// holder ends up closed. The fixture signs in before each test, with the same uuid that the served
// accounts carry.
class TaskPublishAccountLoaderTest : public ::testing::Test, protected test::ApiEnv {
protected:
    void SetUp() override { signIn(Json{{"uuid", "u-1"}, {"token", "tok-parts"}}); }
};

TEST_F(TaskPublishAccountLoaderTest, AccountsAreCopiedWithTheirPlatformNameAndState)
{
    PlatformEntity valid;
    valid.id = QStringLiteral("a1");
    valid.platform = QStringLiteral("toutiao");
    valid.platformUsername = QStringLiteral("作者甲");
    // Starts as a copy of the valid account, so the username stays equal. The flag was not set on
    // the original, so the check on the first copy also relies on an account being valid by
    // default.
    PlatformEntity invalid = valid;
    invalid.id = QStringLiteral("a2");
    invalid.platform = QStringLiteral("xiaohongshu");
    invalid.isInvalid = true;
    const QList<TaskPublishAccount> copies = taskPublishAccountsOf({valid, invalid});
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies[0].id, QStringLiteral("a1"));
    EXPECT_EQ(copies[0].platform, QStringLiteral("toutiao"));
    EXPECT_EQ(copies[0].platformUsername, QStringLiteral("作者甲"));
    EXPECT_FALSE(copies[0].isInvalid);
    EXPECT_TRUE(copies[1].isInvalid);
}

TEST_F(TaskPublishAccountLoaderTest, TheAccountLoaderHandsOnTheFirstPageOnceAndClosesItsHolder)
{
    const auto account = [](const std::string& id, const std::string& platform) {
        return Json{{"id", id}, {"uuid", "u-1"}, {"platform_uuid", "p" + id}, {"platform", platform},
                    {"platform_username", "name" + id}, {"platform_avatar", ""}, {"cookie", ""},
                    {"ip_address", ""}, {"created_at", "2025-01-01T00:00:00Z"}, {"expire_at", nullptr},
                    {"is_invalid", id == "a2"}, {"user_agent", "ua"}, {"extra", "{}"}};
    };
    server_.replyJson("GET", "/api/v1/user-platforms",
                      ok(Json{{"items", Json::array({account("a1", "toutiao"), account("a2", "weibo")})},
                              {"total", 2}, {"page", 0}, {"size", 50}, {"total_pages", 1}, {"max_page", 0},
                              {"last", true}, {"first", true}, {"visible", 0}, {"error", false},
                              {"error_message", ""}}));
    auto cookies = std::make_shared<CookieStore>(registry_->get<KeyValueStore>(), QByteArray("parts"));
    // The factory leaves a second reference here, so the holder can still be asked whether it is
    // closed once the loader has let go of it.
    std::shared_ptr<PlatformBloc> made;
    const TaskPublishAccountLoader loader = taskPublishAccountLoader([&] {
        made = std::make_shared<PlatformBloc>(cookies);
        return made;
    });
    // An optional tells "not called yet" from "called with an empty list", which a plain list
    // could not.
    std::optional<QList<TaskPublishAccount>> heard;
    int calls = 0;
    Subscription lookup = loader([&](const QList<TaskPublishAccount>& accounts) {
        heard = accounts;
        ++calls;
    });
    ASSERT_TRUE(pumpUntil([&] { return heard.has_value(); }));
    ASSERT_EQ(heard->size(), 2) << "the panel, not the loader, keeps only its platforms";
    EXPECT_EQ(heard->at(0).platform, QStringLiteral("toutiao"));
    EXPECT_TRUE(heard->at(1).isInvalid);
    EXPECT_EQ(server_.requestsTo("/api/v1/user-platforms").front().param("page"), "0");
    EXPECT_TRUE(made->isClosed());
    // Cancelling after delivery and then running the queued events gives a second call its chance
    // to show up; the count must stay at 1.
    lookup.cancel();
    mofan::test::processPendingEvents();
    EXPECT_EQ(calls, 1);
}

} // namespace
