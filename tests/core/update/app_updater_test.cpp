// The app updater against the update feed on the loopback server: what a
// check finds, and which download addresses reach the browser.
#include "core/update/app_updater.h"
#include "support/async.h"
#include "support/scoped_settings.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"
#include "support/update_feed_stage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace mofan;
using mofan::test::Reply;
using mofan::test::runTask;
using mofan::test::UdpLogListener;

namespace {

// Lets a check run over real HTTP without leaving the machine. The updater is reached through
// AppUpdater::instance(), so a feed address set in one step carries over to the next.
class AppUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Members are built before SetUp runs, so the folder exists and the server already has its
        // address here.
        settings_->setSupportFolder(dir_.path());
        settings_->setBaseUrl(server_.baseUrl());
    }

    // The check's outcome, or what it failed with.
    std::pair<std::optional<UpdateCheck>, QString> check()
    {
        // Turns a throw into a value, so that a table of cases can compare outcomes. On success
        // the text is null; on failure the optional is empty and the text holds the message.
        try {
            return {runTask(triggerUpdateCheck()), QString()};
        } catch (const std::exception& error) {
            return {std::nullopt, QString::fromUtf8(error.what())};
        }
    }

    // Members are destroyed in reverse order: feed_ goes before the server_ it was built with, and
    // settings_ goes last.
    mofan::test::ScopedSettings settings_;
    QTemporaryDir dir_;
    mofan::test::TestServer server_;
    mofan::test::UpdateFeedStage feed_ {server_};
};

} // namespace

TEST_F(AppUpdaterTest, ACheckComparesTheFeedsNewestReleaseWithTheInstalledVersion)
{
    // The expected values are built from the installed version rather than a literal, so raising
    // that version does not break the table.
    const QString installed = test::UpdateFeedStage::installedVersion();
    const std::string same = installed.toStdString();
    struct Case {
        const char* name;
        std::vector<test::AppcastRelease> releases;
        UpdateCheck expected;
    };
    // The expected fields are the installed version, the feed's version, its download address and
    // whether it is newer. An equal or older release is still reported with its address and only
    // the flag is false; an empty feed gives empty texts and no failure.
    const Case cases[] = {
        {"newer", {{same, "https://dl.example.com/old.exe"}, {"999.0.0", "https://dl.example.com/new.exe"}},
         {installed, "999.0.0", "https://dl.example.com/new.exe", true}},
        {"the same", {{same, "https://dl.example.com/same.exe"}},
         {installed, installed, "https://dl.example.com/same.exe", false}},
        {"older", {{"0.0.1", "https://dl.example.com/old.exe"}}, {installed, "0.0.1", "https://dl.example.com/old.exe", false}},
        {"none published", {}, {installed, "", "", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        feed_.serve(c.releases);
        const auto [found, failure] = check();
        // Fatal on purpose, since the next line dereferences the optional.
        ASSERT_TRUE(found) << failure.toStdString();
        EXPECT_EQ(*found, c.expected);
    }
    const auto request = server_.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, test::UpdateFeedStage::kPath);
    EXPECT_TRUE(feed_.opened().isEmpty()) << "a check alone opens nothing";
}

TEST_F(AppUpdaterTest, AFeedThatCannotBeReadFailsTheCheck)
{
    struct Case {
        const char* name;
        std::optional<Reply> reply; // none: nobody listens at the feed's address
        const char* failure;
    };
    // The failure texts are prefixes, because the unreachable case goes on with a detail after the
    // colon. The envelope is JSON and fails as XML; the HTML page parses as XML and fails one step
    // later, for not being an appcast.
    const Case cases[] = {
        {"not found", Reply::empty(404), "The update feed answered HTTP 404"},
        {"server error", Reply::text("<html/>", 502, "text/html"), "The update feed answered HTTP 502"},
        {"an API envelope", Reply::json({{"code", 0}, {"data", nullptr}, {"msg", ""}}),
         "The update feed is no readable XML"},
        {"an HTML page", Reply::text("<html><body>hi</body></html>", 200, "text/html"),
         "The update feed is no appcast"},
        {"unreachable", std::nullopt, "The update feed could not be reached: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply)
            feed_.serveReply(*c.reply);
        else
            AppUpdater::instance().setFeedUrl(test::refusedBaseUrl() + QString::fromLatin1(test::UpdateFeedStage::kPath));
        const auto [found, failure] = check();
        EXPECT_FALSE(found);
        EXPECT_TRUE(failure.startsWith(QString::fromLatin1(c.failure))) << failure.toStdString();
    }

    // The user menu's check logs it.
    UdpLogListener logs;
    feed_.serveReply(Reply::empty(500));
    // The unreachable case left the updater pointing at a refused address, so it is pointed back
    // at the server for the 500 to be seen.
    AppUpdater::instance().setFeedUrl(server_.baseUrl() + QString::fromLatin1(test::UpdateFeedStage::kPath));
    bool reported = false;
    // A failed check does not throw here, unlike triggerUpdateCheck: the callback is not called
    // and the reason goes to the log.
    runTask(checkForUpdateNow([&](const UpdateCheck&) { reported = true; }));
    EXPECT_FALSE(reported);
    ASSERT_FALSE(logs.lines(1).isEmpty());
    EXPECT_TRUE(logs.lines().first().contains(QStringLiteral("Trigger update failed: The update feed answered HTTP 500")));
}

TEST_F(AppUpdaterTest, OnlyHttpAndHttpsDownloadAddressesReachTheBrowser)
{
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"https://dl.example.com/mofan-2.0.0.exe", true},
        {"http://dl.example.com/mofan-2.0.0.exe", true},
        {"HTTPS://dl.example.com/a.exe", true},
        {"ftp://dl.example.com/a.exe", false},
        {"file:///C:/Windows/System32/calc.exe", false},
        {"javascript:alert(1)", false},
        {"C:\\setup.exe", false},
        {"https://", false},
        {"//dl.example.com/a.exe", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The list of opened addresses grows across the cases, so each case compares with the
        // length it started from.
        const qsizetype before = feed_.opened().size();
        if (c.opened) {
            AppUpdater::instance().openDownload(QString::fromLatin1(c.address));
            ASSERT_EQ(feed_.opened().size(), before + 1);
            EXPECT_EQ(feed_.opened().last(), QUrl(QString::fromLatin1(c.address)));
        } else {
            try {
                AppUpdater::instance().openDownload(QString::fromLatin1(c.address));
                // ADD_FAILURE records the failure without throwing or returning, so the count
                // below is still checked.
                ADD_FAILURE() << "opened";
            } catch (const std::exception& error) {
                EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QStringLiteral("Refused to open")));
            }
            EXPECT_EQ(feed_.opened().size(), before);
        }
    }
}

TEST_F(AppUpdaterTest, UpdateNowOpensTheGivenAddressOrTheFeedsNewerRelease)
{
    const std::string installed = test::UpdateFeedStage::installedVersion().toStdString();
    struct Case {
        const char* name;
        QString given;
        std::optional<std::vector<test::AppcastRelease>> feed; // none: the feed fails
        QList<QUrl> opened;
        const char* logged; // "" when nothing is logged
    };
    const Case cases[] = {
        {"the given address, without asking the feed", QStringLiteral("https://dl.example.com/given.exe"),
         std::nullopt, {QUrl("https://dl.example.com/given.exe")}, ""},
        {"the feed's newer release", QString(), std::vector<test::AppcastRelease>{{"999.0.0", "https://dl/new.exe"}},
         {QUrl("https://dl/new.exe")}, ""},
        {"nothing when the feed has none newer", QString(),
         std::vector<test::AppcastRelease>{{installed, "https://dl/same.exe"}}, {}, ""},
        {"a failed feed is logged", QString(), std::nullopt, {},
         "Trigger update failed: The update feed answered HTTP 503"},
        {"a given address of another kind is refused", QStringLiteral("file:///tmp/setup.sh"), std::nullopt, {},
         "Trigger update failed: Refused to open the download address"},
        {"a feed's address of another kind is refused", QString(),
         std::vector<test::AppcastRelease>{{"999.0.0", "smb://share/setup.exe"}}, {},
         "Trigger update failed: Refused to open the download address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.feed)
            feed_.serve(*c.feed);
        else
            feed_.serveReply(Reply::empty(503));
        // Cleared for each case so that the count below is its own: one request when the feed had
        // to be asked, none when an address was given.
        server_.clearRequests();
        const qsizetype before = feed_.opened().size();
        // A new listener for each case keeps its lines apart from those of the others.
        UdpLogListener logs;
        // Failures and refusals end in the log and not in a throw, so the task finishes normally
        // for them too.
        runTask(downloadUpdate(c.given));
        EXPECT_EQ(feed_.opened().mid(before), c.opened);
        EXPECT_EQ(feed_.feedRequests(), c.given.isEmpty() ? 1u : 0u);
        const QString logged = QString::fromUtf8(c.logged);
        if (logged.isEmpty()) {
            EXPECT_TRUE(logs.lines().isEmpty()) << logs.lines().join('\n').toStdString();
        } else {
            ASSERT_FALSE(logs.lines(1).isEmpty());
            EXPECT_TRUE(logs.lines().first().contains(logged)) << logs.lines().first().toStdString();
            // Both refused addresses contain this word, as setup.sh and setup.exe, so finding it
            // would mean that the address was logged.
            EXPECT_FALSE(logs.lines().first().contains(QStringLiteral("setup"))) << "the address stays out of the log";
        }
    }
}
