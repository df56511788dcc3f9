// The runner button's sources as the composition fills them: the virtual
// humans of a fresh list holder loaded from the server, and the copies of the
// virtual-human and account records the runner views read.
#include "bootstrap/main_frame_parts.h"

#include "accounts/models/platform_entity.h"
#include "accounts/services/cookie_store.h"
#include "accounts/state/platform_bloc.h"
#include "core/storage/key_value_store.h"
#include "support/api_env.h"
#include "support/async.h"
#include "virtual_humans/models/virtual_human.h"
#include "virtual_humans/services/virtual_human_api.h"

#include <gtest/gtest.h>

#include <optional>

using namespace mofan;
using mofan::test::pumpUntil;

namespace {

// The API environment is a protected base, which gives the tests its server, registry and sign-in
// directly. The token set here is what the first test expects in the Authorization header.
class MainFramePartsTest : public ::testing::Test, protected test::ApiEnv {
protected:
    void SetUp() override { signIn(Json{{"uuid", "u-1"}, {"token", "tok-parts"}}); }
};

bool sameRunnerHuman(const TaskVirtualHuman& a, const TaskVirtualHuman& b)
{
    // Compares the four fields one by one, so a failed expectation only says that the records
    // differ, not in which field.
    return a.id == b.id && a.name == b.name && a.title == b.title && a.animation == b.animation;
}

TEST_F(MainFramePartsTest, TheLoaderHandsOnTheServersVirtualHumansOnce)
{
    server_.replyJson("GET", VirtualHumanApi::kListPath,
                      ok(Json::array({Json{{"id", "vh1"}, {"name", "小墨"}, {"title", "科技博主"},
                                           {"animation", "assets/images/lottie/ai_virtual_cover.json"}},
                                      Json{{"id", "vh2"}, {"name", "阿澄"}}})));
    // Being optional, it tells a callback that has not come yet from one that came with an empty
    // list.
    std::optional<QList<TaskVirtualHuman>> heard;
    int calls = 0;
    // The first call makes the loader, the second starts one lookup. The returned subscription has
    // to be kept in a variable: dropping it ends the lookup, as a later test shows.
    Subscription lookup = taskVirtualHumanLoader()([&](const QList<TaskVirtualHuman>& humans) {
        heard = humans;
        ++calls;
    });
    ASSERT_TRUE(pumpUntil([&] { return heard.has_value(); }));
    ASSERT_EQ(heard->size(), 2);
    EXPECT_TRUE(sameRunnerHuman(heard->at(0), {"vh1", "小墨", "科技博主", "assets/images/lottie/ai_virtual_cover.json"}));
    // The second record has no title and no animation in the answer; both come through as empty
    // strings.
    EXPECT_TRUE(sameRunnerHuman(heard->at(1), {"vh2", "阿澄", "", ""}));
    EXPECT_EQ(server_.requestCount(VirtualHumanApi::kListPath), 1u);
    // The token is sent bare, with no scheme word before it.
    EXPECT_EQ(server_.requestsTo(VirtualHumanApi::kListPath).front().header("Authorization"), "tok-parts");
    // Cancelling after the answer and pumping once more must not bring a second call, so the count
    // stays at 1.
    lookup.cancel();
    mofan::test::processPendingEvents();
    EXPECT_EQ(calls, 1);
}

TEST_F(MainFramePartsTest, AFailedLoadHandsOnAnEmptyList)
{
    server_.replyJson("GET", VirtualHumanApi::kListPath, Json{{"code", 500}, {"data", nullptr}, {"msg", "服务繁忙"}});
    std::optional<QList<TaskVirtualHuman>> heard;
    Subscription lookup = taskVirtualHumanLoader()([&](const QList<TaskVirtualHuman>& humans) { heard = humans; });
    // The wait is for the callback, not for humans: a failed request still has to call back, so
    // that the caller is not left waiting for a list.
    ASSERT_TRUE(pumpUntil([&] { return heard.has_value(); }));
    EXPECT_TRUE(heard->isEmpty());
}

TEST_F(MainFramePartsTest, ALookupDroppedBeforeTheAnswerHearsNothing)
{
    server_.replyJson("GET", VirtualHumanApi::kListPath, ok(Json::array({Json{{"id", "vh1"}, {"name", "小墨"}}})));
    bool heard = false;
    {
        // The subscription dies at the closing brace, before the loop has been pumped and so
        // before the answer can be handled.
        Subscription lookup = taskVirtualHumanLoader()([&](const QList<TaskVirtualHuman>&) { heard = true; });
    }
    // Dropping the lookup does not hold back the request: the server still gets it, so there is an
    // answer that could wrongly be handed on.
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(VirtualHumanApi::kListPath) == 1; }));
    // The server counting the request does not mean its answer has been read here. Twenty more
    // rounds give the answer a chance to arrive before the silence is checked.
    for (int i = 0; i < 20; ++i)
        mofan::test::processPendingEvents();
    EXPECT_FALSE(heard);
}

TEST_F(MainFramePartsTest, AccountsAreCopiedWithTheirPlatformNameAndState)
{
    PlatformEntity valid;
    valid.id = QStringLiteral("a1");
    valid.platform = QStringLiteral("toutiao");
    valid.platformUsername = QStringLiteral("作者甲");
    // Starts as a copy, so the second account differs only in the three fields set below and keeps
    // the same user name.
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

TEST_F(MainFramePartsTest, TheAccountLoaderHandsOnTheFirstPageOnceAndClosesItsHolder)
{
    // Derives the varying fields from the id: "a1" gives "pa1" and "namea1", and only "a2" is
    // marked invalid.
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
    // Keeps hold of the bloc the loader asks for, so that the test can check its state after the
    // lookup has finished with it.
    std::shared_ptr<PlatformBloc> made;
    const TaskPublishAccountLoader loader = taskPublishAccountLoader([&] {
        made = std::make_shared<PlatformBloc>(cookies);
        return made;
    });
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
    // Pages are counted from zero, so "0" asks for the first one.
    EXPECT_EQ(server_.requestsTo("/api/v1/user-platforms").front().param("page"), "0");
    // Nothing is pumped between hearing the accounts and this check, so the holder must be closed
    // by the time the wait above ends.
    EXPECT_TRUE(made->isClosed());
    lookup.cancel();
    mofan::test::processPendingEvents();
    EXPECT_EQ(calls, 1);
}

} // namespace
