// The version check against the loopback server, and the updater's feed.
#include "core/config/app_settings.h"
#include "core/launch/launch_context.h"
#include "core/launch/update_feed_task.h"
#include "core/update/app_updater.h"
#include "core/update/version_check.h"
#include "support/async.h"
#include "support/scoped_settings.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"
#include "support/update_feed_stage.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::Reply;
using mofan::test::runTask;
using mofan::test::TestServer;
using mofan::test::UdpLogListener;

namespace {

// Each test gets a new server, so replies and request counts do not carry over. settings_ is
// declared first and so destroyed last, after the server and the folder.
class VersionCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings_->setSupportFolder(dir_.path());
        settings_->setBaseUrl(server_.baseUrl());
    }

    mofan::test::ScopedSettings settings_;
    QTemporaryDir dir_;
    TestServer server_;
};

} // namespace

TEST_F(VersionCheckTest, RepliesBecomeResultsAndAFailureMeansTheInstalledVersionIsLatest)
{
    // The expected version of the failing cases, read at run time so that raising it leaves the
    // table right.
    const QString installed = AppSettings::instance().appVersion();
    struct Case {
        const char* name;
        Reply reply;
        VersionCheckResult expected;
    };
    // The expected fields are the latest version, update needed, address and forced. A good
    // envelope with null data gives empty fields and not the installed version; that fallback
    // belongs to a failing code, a msg of the wrong type and an HTTP error. Members left out of
    // the data become "" or false, as in the 1.2.0 case.
    const Case cases[] = {
        {"forced update",
         Reply::json({{"code", 0},
                      {"data", {{"latest_version", "2.0.1"}, {"need_update", true}, {"update_url", "https://u"},
                                {"force_update", true}}},
                      {"msg", ""}}),
         {"2.0.1", true, "https://u", true}},
        {"update available",
         Reply::json({{"code", 0}, {"data", {{"latest_version", "1.2.0"}, {"need_update", true}}}, {"msg", ""}}),
         {"1.2.0", true, "", false}},
        {"no data", Reply::json({{"code", 0}, {"data", nullptr}, {"msg", ""}}), {"", false, "", false}},
        {"failed envelope", Reply::json({{"code", 500}, {"data", nullptr}, {"msg", "down"}}),
         {installed, false, "", false}},
        {"msg is no text", Reply::json({{"code", 0}, {"data", {{"need_update", true}}}, {"msg", 3}}),
         {installed, false, "", false}},
        {"server error page", Reply::text("<html/>", 502, "text/html"), {installed, false, "", false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the place of the previous case's reply on the same route.
        server_.reply("POST", "/api/v1/check-version", c.reply);
        EXPECT_EQ(runTask(checkClientVersion()), c.expected);
    }
    const auto request = server_.requestsTo("/api/v1/check-version").back();
    // Compared as dumped text, so a member added, dropped or renamed in the request shows up here.
    EXPECT_EQ(request.body, Json({{"version", installed.toStdString()}, {"platform", "windows"}}).dump());
    EXPECT_EQ(request.header("App-Platform"), "windows");
}

TEST_F(VersionCheckTest, AMemberOfAnotherTypeFailsTheCheck)
{
    // The envelope is good and only latest_version has the wrong type, a number for a text. The
    // fallback to the installed version does not cover this, so the check throws.
    server_.replyJson("POST", "/api/v1/check-version",
                      {{"code", 0}, {"data", {{"latest_version", 2}, {"need_update", true}}}, {"msg", ""}});
    EXPECT_THROW(runTask(checkClientVersion()), std::exception);

    // The silent check logs it instead.
    UdpLogListener logs;
    // Must stay false through the failed check, so that true at the end can come only from the
    // 9.0.0 reply.
    bool marked = false;
    runTask(checkForUpdatesSilently([&] { marked = true; }));
    EXPECT_FALSE(marked);
    ASSERT_FALSE(logs.lines(1).isEmpty());
    EXPECT_TRUE(logs.lines().first().contains(QStringLiteral("Silent update check failed: ")));

    server_.replyJson("POST", "/api/v1/check-version",
                      {{"code", 0}, {"data", {{"latest_version", "9.0.0"}, {"need_update", true}}}, {"msg", ""}});
    runTask(checkForUpdatesSilently([&] { marked = true; }));
    EXPECT_TRUE(marked);
}

TEST_F(VersionCheckTest, TheUpdateFeedTaskPointsTheUpdaterAtTheServersFeed)
{
    LaunchContext context;
    // The task builds the feed address from the base URL in the settings, which SetUp has to set
    // first.
    runTask(UpdateFeedTask().run(context));
    EXPECT_EQ(AppUpdater::instance().feedUrl(), server_.baseUrl() + QStringLiteral("/api/v1/auto-updater"));

    // A real check follows, to show that the address set by the task is the one asked, and just
    // once.
    server_.reply("GET", "/api/v1/auto-updater", Reply::text(mofan::test::appcastText({{"999.0.0", "https://dl/x.exe"}})));
    const UpdateCheck check = runTask(triggerUpdateCheck());
    EXPECT_TRUE(check.newerAvailable);
    EXPECT_EQ(server_.requestCount("/api/v1/auto-updater"), 1u);
    // The updater instance outlives this test while the server does not, so the address is not
    // left behind.
    AppUpdater::instance().setFeedUrl(QString());
}
