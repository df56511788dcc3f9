// One analytics sync against a loopback server: the work list, its log lines
// (never a cookie), which accounts run and in what order, and the sync's stop.
#include "analytics/sync_all_data.h"

#include "analytics/analytics_sync_task.h"
#include "analytics/analytics_test_env.h"
#include "analytics/models/analytics_work_list.h"
#include "analytics/runners/create_runner.h"
#include "analytics/runners/douyin_runner.h"
#include "analytics/runners/kuaishou_runner.h"
#include "analytics/runners/shipinhao_runner.h"
#include "analytics/runners/toutiao_runner.h"
#include "analytics/runners/xhs_runner.h"
#include "analytics/runners/zhihu_runner.h"

#include <gtest/gtest.h>

#include <functional>

using namespace mofan;
using namespace mofan::test;

namespace {

// The username is built from the id, so account 7 is "name7". The default cookie is a distinctive
// text that the log test can search for.
Json syncAccount(std::int64_t id, const char* platform, const std::string& cookie = "secret-cookie-text")
{
    return Json {{"platformId", id}, {"platformUsername", "name" + std::to_string(id)}, {"platform", platform},
                 {"cookie", cookie}};
}

// The id is taken as Json rather than as an integer, so that a test can also pass a fraction such
// as 7.5.
Json syncTask(const Json& id, const char* type)
{
    return Json {{"platformId", id}, {"type", type}};
}

class SyncAllDataTest : public ::testing::Test, protected AnalyticsEnv {
protected:
    // These replies are defaults: a test that needs another answer registers its own for the same
    // route before it starts the sync.
    void SetUp() override
    {
        // Every Baijiahao home check fails, so a run shows up as one invalidation.
        server_.replyJson("GET", "/pcui/home/index", Json {{"errno", 110}, {"errmsg", "not login"}});
        // The invalidation is itself a request, so it needs a successful answer for the run to go
        // on to the next account.
        server_.replyJson("POST", "/api/v1/update-cookie", ok(nullptr));
    }

    // Serves the data as the work list and drives one whole sync under fake time, so when it
    // returns the log and the recorded requests can be read as final.
    void sync(const Json& data)
    {
        server_.replyJson("GET", "/api/v1/data-analytics/tasks", ok(data));
        runWithFakeTime(syncAllData(runnerContext()));
    }

    // The platformIds invalidated, in order: one per account run.
    QStringList invalidated() const
    {
        // The ids are read as strings because the invalidation sends them that way; an id sent as
        // a number would make the get throw.
        QStringList ids;
        for (const auto& request : server_.requestsTo("/api/v1/update-cookie"))
            ids << QString::fromStdString(request.json()["user_cookie_update_batch"][0]["id"].get<std::string>());
        return ids;
    }
};

// The sync starts with a fixed line and then logs the work list it received. The expected text
// keeps the keys in the order syncAccount() wrote them, platformId before platform, so a change of
// key order fails here too.
TEST_F(SyncAllDataTest, LogsTheDataWithoutAnyCookie)
{
    sync(Json {{"tasks", Json::array({syncTask(7, "account")})}, {"platforms", Json::array({syncAccount(7, "baijiahao")})}});
    const QStringList lines = logLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "syncAllData() -- 数据上报");
    EXPECT_EQ(lines[1], "syncAllData() -- "
                        "{\"tasks\":[{\"platformId\":7,\"type\":\"account\"}],"
                        "\"platforms\":[{\"platformId\":7,\"platformUsername\":\"name7\",\"platform\":\"baijiahao\"}]})}");
    // The first search is for the cookie's value, the second for its key, which would show up even
    // if the value had been blanked.
    EXPECT_FALSE(lines.join('\n').contains("secret-cookie-text"));
    EXPECT_FALSE(lines.join('\n').contains("cookie\""));
}

// Four accounts take three paths. 3 (weixin) and 5 (Douyin with a capital) have tasks but get no
// runner, 7 has a runner key but no task, and 9 has both. Since 9 comes last, its invalidation
// proves that none of the others ended the loop.
TEST_F(SyncAllDataTest, SkipsPlatformsWithoutRunnerSilentlyAndGoesOnAfterAnAccountWithoutTasks)
{
    sync(Json {{"tasks", Json::array({syncTask(9, "account"), syncTask(3, "account"), syncTask(5, "account")})},
               {"platforms", Json::array({syncAccount(3, "weixin"), syncAccount(5, "Douyin"), syncAccount(7, "baijiahao"),
                                          syncAccount(9, "baijiahao")})}});
    EXPECT_EQ(invalidated(), QStringList {"9"});
    QStringList lines = logLines();
    // An account without tasks does leave a line of its own, unlike a platform without a runner.
    EXPECT_TRUE(lines.contains("syncAllData() -- 【baijiahao】【7】 Error during sync: no tasks for the account"))
        << lines.join('\n').toStdString();
    // Guards the removeAt(1) below, which needs a second line to exist.
    ASSERT_GE(lines.size(), 2);
    lines.removeAt(1); // the data line names every account
    EXPECT_FALSE(lines.join('\n').contains("weixin"));
    EXPECT_FALSE(lines.join('\n').contains("Douyin"));
    EXPECT_FALSE(lines.join('\n').contains("数据上报失败"));
}

// With the platforms key left out there is nothing to go through: the two opening lines are
// logged, no failure line follows and no home check is sent.
TEST_F(SyncAllDataTest, EndsSilentlyWithoutAListOfAccounts)
{
    sync(Json {{"tasks", Json::array({syncTask(7, "account")})}});
    EXPECT_EQ(logLines().size(), 2);
    EXPECT_EQ(server_.requestCount("/pcui/home/index"), 0u);
}

// Account 7 has a valid task as well, yet it must not run: the fraction 7.5 is refused while the
// list is read, before the first home check.
TEST_F(SyncAllDataTest, ANonIntegerTaskIdEndsTheSyncBeforeAnyAccountRuns)
{
    sync(Json {{"tasks", Json::array({syncTask(7, "account"), syncTask(7.5, "contents")})},
               {"platforms", Json::array({syncAccount(7, "baijiahao")})}});
    EXPECT_EQ(server_.requestCount("/pcui/home/index"), 0u);
    const QStringList lines = logLines();
    // Exactly three lines: the start, the data and the failure. The data is therefore logged
    // before the ids are checked.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].startsWith("syncAllData() -- 数据上报失败: ")) << lines[2].toStdString();
}

// The sync is started directly here, because the helper sync() would register a successful reply
// for the same route and hide the 502.
TEST_F(SyncAllDataTest, AFailedRequestEndsTheSyncWithItsLine)
{
    server_.reply("GET", "/api/v1/data-analytics/tasks", Reply::text("down", 502));
    runWithFakeTime(syncAllData(runnerContext()));
    const QStringList lines = logLines();
    // last() must not be called on an empty list, hence the assert.
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().startsWith("syncAllData() -- 数据上报失败: ")) << lines.join('\n').toStdString();
}

// The tasks come as 8, 4, 6 and the accounts as 6, 4, 8, so the expected order can only stem from
// the accounts. Account 4 has a contents task and is invalidated all the same, as the home check
// comes before the tasks.
TEST_F(SyncAllDataTest, RunsAccountsOneAfterAnotherInReplyOrder)
{
    sync(Json {{"tasks", Json::array({syncTask(8, "account"), syncTask(4, "contents"), syncTask(6, "account")})},
               {"platforms", Json::array({syncAccount(6, "baijiahao"), syncAccount(4, "baijiahao"), syncAccount(8, "baijiahao")})}});
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(invalidated(), (QStringList {"6", "4", "8"}));
}

// Both accounts have a task and would run. The stop is set during the first one's invalidation, so
// one home check and one invalidation are expected in total.
TEST_F(SyncAllDataTest, AStoppedSyncRunsNoFurtherAccount)
{
    // The first account's invalidation is where the launch task goes.
    server_.handle("POST", "/api/v1/update-cookie", [this](const RecordedRequest&) {
        // Set before the reply goes out, so the flag already holds when the sync continues with
        // the answer.
        stop_->disposed = true;
        return Reply::json(ok(nullptr));
    });
    sync(Json {{"tasks", Json::array({syncTask(1, "account"), syncTask(2, "account")})},
               {"platforms", Json::array({syncAccount(1, "baijiahao"), syncAccount(2, "baijiahao")})}});
    EXPECT_EQ(server_.requestCount("/api/v1/update-cookie"), 1u);
    EXPECT_EQ(server_.requestCount("/pcui/home/index"), 1u);
}

// The stop flag exists as soon as the task is constructed, without starting it, and dispose() sets
// it. It must stay readable after the disposal, since the last check reads it through the task.
TEST_F(SyncAllDataTest, DisposingTheLaunchTaskStopsItsSync)
{
    AnalyticsSyncTask task(*clock_, {}, cookies_);
    ASSERT_NE(task.stop(), nullptr);
    EXPECT_FALSE(task.stop()->disposed);
    runTask(task.dispose());
    EXPECT_TRUE(task.stop()->disposed);
}

// An empty context is enough because the runners are created here but not run. Another case, an
// unknown platform, an empty key and a trailing blank must each give nullptr instead of a near
// match.
TEST(CreateRunnerTest, KnowsBaijiahaoByItsExactKey)
{
    const AnalyticsRunnerContext context;
    AnalyticsAccount account {7, "n", "baijiahao", ""};
    EXPECT_NE(createRunner(account, context), nullptr);
    for (const char* key : {"Baijiahao", "weixin", "", "douyin "}) {
        account.platform = QString::fromLatin1(key);
        EXPECT_EQ(createRunner(account, context), nullptr) << key;
    }
}

// The cast checks the concrete class and not just that something came back; a null result casts to
// null and fails as well.
TEST(CreateRunnerTest, KnowsEachOtherPlatformByItsExactKey)
{
    const AnalyticsRunnerContext context;
    using Made = std::shared_ptr<TaskRunner>;
    // Each lambda has a type of its own, so std::function gives them the common type the array
    // needs.
    const std::pair<const char*, std::function<bool(const Made&)>> known[] = {
        {"toutiao", [](const Made& r) { return std::dynamic_pointer_cast<ToutiaoRunner>(r) != nullptr; }},
        {"kuaishou", [](const Made& r) { return std::dynamic_pointer_cast<KuaishouRunner>(r) != nullptr; }},
        {"zhihu", [](const Made& r) { return std::dynamic_pointer_cast<ZhihuRunner>(r) != nullptr; }},
        {"shipinhao", [](const Made& r) { return std::dynamic_pointer_cast<ShipinhaoRunner>(r) != nullptr; }},
        {"douyin", [](const Made& r) { return std::dynamic_pointer_cast<DouyinRunner>(r) != nullptr; }},
        {"xiaohongshu", [](const Made& r) { return std::dynamic_pointer_cast<XhsRunner>(r) != nullptr; }},
    };
    AnalyticsAccount account {7, "n", "", ""};
    for (const auto& [key, isItsRunner] : known) {
        account.platform = QString::fromLatin1(key);
        EXPECT_TRUE(isItsRunner(createRunner(account, context))) << key;
    }
    // Near misses by case, by a trailing blank or by another name: "xhs" names the class but is
    // not the key, which is "xiaohongshu".
    for (const char* key : {"Toutiao", "xhs", "zhihu ", "Douyin", "Kuaishou", "channels", "shipinhao "}) {
        account.platform = QString::fromLatin1(key);
        EXPECT_EQ(createRunner(account, context), nullptr) << key;
    }
}

// fromJson() cuts a fraction off, so 7.9 becomes 7 and not 8. That is looser than the sync above,
// which is expected to end at a fractional task id, so the two must not be taken for the same
// rule.
TEST(AnalyticsWorkListTest, ReadsTasksAndAccountsAndRefusesMissingTexts)
{
    EXPECT_EQ(AnalyticsTask::fromJson(Json {{"platformId", 7.9}, {"type", "contents"}}), (AnalyticsTask {7, "contents"}));
    EXPECT_EQ(AnalyticsAccount::fromJson(Json {{"platformId", 3}, {"platformUsername", "n"}, {"platform", "baijiahao"},
                                               {"cookie", "c"}}),
              (AnalyticsAccount {3, "n", "baijiahao", "c"}));
    // A missing cookie is an error, not an empty text.
    EXPECT_THROW(AnalyticsAccount::fromJson(Json {{"platformId", 3}, {"platformUsername", "n"}, {"platform", "baijiahao"}}),
                 JsonReadError);
    // A number written as text is not converted: "3" is refused.
    EXPECT_THROW(AnalyticsTask::fromJson(Json {{"platformId", "3"}, {"type", "account"}}), JsonReadError);
}

} // namespace
