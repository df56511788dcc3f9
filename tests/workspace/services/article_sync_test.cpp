// Article sync against the loopback server and a real SQLCipher file: flagged
// rows are posted on the 5-second tick and their flag is cleared only after
// the server accepted the upload and only while the row still holds the
// uploaded version. Once the sign-in it started with no longer holds, it
// uploads nothing more.
#include "core/clock/fake_clock.h"
#include "core/database/app_database.h"
#include "core/database/database_manager.h"
#include "core/launch/launch_context.h"
#include "core/logging/log.h"
#include "core/registry/service_registry.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "records/json_read.h"
#include "support/async.h"
#include "support/reply_gate.h"
#include "support/scoped_registry.h"
#include "support/scoped_settings.h"
#include "support/strip_ansi.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"
#include "workspace/services/article_sync_task.h"
#include "workspace/services/document_entity_dao.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mofan;
using mofan::test::pumpUntil;
using mofan::test::Reply;
using mofan::test::runTask;
using mofan::test::TestServer;

namespace {

constexpr char kArticleSyncTestSuffix[] = "0123456789abcdef0123456789ABCDEF01234567";

// The database manager asks this coroutine whose database to open. The id matches the uuid in the
// user record that SetUp stores; the two have to agree, since the sync stops when its sign-in no
// longer holds.
QCoro::Task<std::optional<QString>> signedInUser()
{
    co_return QStringLiteral("u-sync");
}

// The fixture joins a real database file and a loopback server with a fake clock. Timer time
// passes only through clock_.advance, so a 5-second tick costs no waiting, while network and
// database work still runs for real and has to be waited for with pumpUntil.
class ArticleSyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder and the server address are set first, so that the steps below work in the
        // temporary folder and the uploads reach the loopback server.
        settings_->setSupportFolder(dir_.path());
        settings_->setBaseUrl(server_.baseUrl());
        // The uploads go out for the signed-in user.
        processRegistry_->registerFactory<KeyValueStore>([] { return std::make_shared<PreferencesKeyValueStore>(); });
        const Json user{{"uuid", "u-sync"}, {"token", "tok-sync"}};
        PreferencesKeyValueStore store;
        runTask(store.write(QString::fromLatin1(kStoredUserKey), protectStoredUserText(jsonToText(user))));
        manager_ = DatabaseManager::create({dir_.path(), QByteArray(kArticleSyncTestSuffix), [] { return signedInUser(); }});
        // The factory hands out the fixture's own manager, so the task and the test's dao() work
        // on the same database and the test sees the flags the task writes.
        registry_.registerFactory<DatabaseManager>([this] { return manager_; });
        database_ = runTask(manager_->openForCurrentUser());
        context_ = LaunchContext{&registry_, Environment::unitTest};
    }

    // This needs the database that SetUp opened. Each call builds a fresh DAO over that same
    // database.
    DocumentEntityDao dao() { return DocumentEntityDao(*database_); }

    // Stores the user record as the signed-in one; null signs out.
    static void storeUser(const Json& user)
    {
        PreferencesKeyValueStore store;
        // Signing out is done by writing an empty text under the user key, not by removing the
        // key.
        const QString text = user.is_null() ? QString() : protectStoredUserText(jsonToText(user));
        runTask(store.write(QString::fromLatin1(kStoredUserKey), text));
    }

    void saveRow(const QString& id, const QString& version, const QString& doc, qint64 sync)
    {
        // The title is derived from the id, for example "标题 view-1", which lets a test predict the
        // name in the upload. Saving an id again replaces its row.
        runTask(dao().upsertDocumentRow(DocumentEntity{id, version, doc, QStringLiteral("标题 ") + id, sync}));
    }

    qint64 flagOf(const QString& id)
    {
        const auto row = runTask(dao().selectDocumentRowById(id));
        // A missing row gives -1, so it cannot be mistaken for a cleared flag (0) or a set one
        // (1).
        return row ? row->syncRemote : -1;
    }

    // Members are destroyed in reverse order, so the database and the managers go before the
    // server, the temporary folder and the scoped settings. The context points at registry_ and is
    // therefore declared after it.
    mofan::test::ScopedSettings settings_;
    mofan::test::ScopedRegistry processRegistry_;
    QTemporaryDir dir_;
    TestServer server_;
    FakeClock clock_;
    ServiceRegistry registry_;
    std::shared_ptr<DatabaseManager> manager_;
    std::shared_ptr<AppDatabase> database_;
    LaunchContext context_;
};

} // namespace

TEST_F(ArticleSyncTest, FlaggedRowIsPostedOnTheFirstTickAndClearedOnlyWhenAccepted)
{
    struct Case {
        const char* name;
        Reply reply;
        qint64 flagAfter;
    };
    // An upload counts as accepted when the envelope's code is 0. A well-formed reply with code
    // 1001 leaves the flag set, just as a 502 with an HTML body does.
    const Case cases[] = {
        {"code 0", Reply::json({{"code", 0}, {"data", nullptr}, {"msg", ""}}), 0},
        {"rejected by the envelope", Reply::json({{"code", 1001}, {"data", nullptr}, {"msg", "版本冲突"}}), 1},
        {"server error", Reply::text("<html>bad gateway</html>", 502, "text/html"), 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("view-%1").arg(++n);
        saveRow(id, QStringLiteral("7"), QStringLiteral(R"({"document":{"type":"page"}})"), 1);
        server_.reply("POST", "/api/v1/update-workspace-view", c.reply);
        // Requests of the previous case are dropped, because the check before the first tick
        // expects a count of 0.
        server_.clearRequests();

        ArticleSyncTask task(clock_);
        runTask(task.run(context_));
        // Starting the task uploads nothing by itself. At 4999 ms the server must still be
        // untouched, and the one further millisecond reaches the tick at 5000.
        clock_.advance(4999);
        EXPECT_EQ(server_.requestCount(), 0u) << "nothing before the first tick";
        clock_.advance(1);
        ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/update-workspace-view", 1));
        const auto request = server_.requestsTo("/api/v1/update-workspace-view").back();
        // The body is compared as text, which fixes the key order too. The document goes out as a
        // string, and the local sync flag is not part of the upload.
        EXPECT_EQ(request.body, Json({{"view_id", id.toStdString()},
                                      {"version", "7"},
                                      {"content", R"({"document":{"type":"page"}})"},
                                      {"name", ("标题 " + id).toStdString()}})
                                    .dump());
        EXPECT_EQ(request.header("Authorization"), "tok-sync") << "sent for the signed-in user";
        // The request reaching the server does not mean that the reply was handled. The flag may
        // be read only after the sync has ended.
        ASSERT_TRUE(pumpUntil([&] { return !task.isSyncRunning(); }));
        EXPECT_EQ(flagOf(id), c.flagAfter);
        // The next case starts its own task on the same clock, so this one's timer must be gone or
        // both would tick.
        runTask(task.dispose());
        // A rejected row keeps its flag and would be posted again by the next case's sync. The row
        // is found by its id, so the other fields need not match.
        runTask(dao().deleteDocumentRow(DocumentEntity{id, "7", "", "", 0}));
    }
}

TEST_F(ArticleSyncTest, AnEditSavedDuringTheUploadStaysFlaggedAndATickWaitsForTheRunningSync)
{
    // Only "view-a" is flagged. "view-b" is there to show that a row with flag 0 stays at home.
    saveRow(QStringLiteral("view-a"), QStringLiteral("3"), QStringLiteral("old"), 1);
    saveRow(QStringLiteral("view-b"), QStringLiteral("5"), QStringLiteral("kept"), 0);
    // The open stream holds the reply back until the test pushes it, which keeps the first upload
    // running across the edit and the second tick.
    auto stream = server_.openStream("POST", "/api/v1/update-workspace-view", "application/json");

    ArticleSyncTask task(clock_);
    runTask(task.run(context_));
    clock_.advance(ArticleSyncTask::kIntervalMs);
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/update-workspace-view", 1));
    EXPECT_EQ(server_.requestCount("/api/v1/update-workspace-view"), 1u) << "only flagged rows are posted";

    // The user saves a newer version while the upload is on its way.
    saveRow(QStringLiteral("view-a"), QStringLiteral("4"), QStringLiteral("new"), 1);
    // The next tick finds the sync still running and does nothing (the posts
    // are counted once every sync has ended, below).
    clock_.advance(ArticleSyncTask::kIntervalMs);

    EXPECT_TRUE(task.isSyncRunning());
    // This reply accepts version 3, but the row holds version 4 by now. Clearing the flag on it
    // would leave the newer text without an upload.
    stream->push(R"({"code":0,"data":null,"msg":""})");
    stream->close();
    ASSERT_TRUE(pumpUntil([&] { return !task.isSyncRunning(); }));
    EXPECT_EQ(flagOf(QStringLiteral("view-a")), 1) << "version 4 was never uploaded";

    // The following tick uploads the new version and clears the flag. The
    // sync starts inside advance(); when it has ended, its post was answered.
    server_.replyJson("POST", "/api/v1/update-workspace-view", {{"code", 0}, {"data", nullptr}, {"msg", ""}});
    clock_.advance(ArticleSyncTask::kIntervalMs);
    ASSERT_TRUE(task.isSyncRunning());
    ASSERT_TRUE(pumpUntil([&] { return !task.isSyncRunning(); }));
    EXPECT_EQ(flagOf(QStringLiteral("view-a")), 0);
    // Each post is noted as id@version, so the list shows both how many uploads went out and which
    // version each one carried.
    std::vector<std::string> posted;
    for (const auto& request : server_.requestsTo("/api/v1/update-workspace-view")) {
        const Json sent = request.json();
        posted.push_back(sent["view_id"].get<std::string>() + "@" + sent["version"].get<std::string>());
    }
    EXPECT_EQ(posted, (std::vector<std::string>{"view-a@3", "view-a@4"}))
        << "one post per sync, none for the tick that found one running";
    runTask(task.dispose());
}

TEST_F(ArticleSyncTest, DisposeCancelsTheTimerAndAFailingSyncKeepsTheTimerGoing)
{
    saveRow(QStringLiteral("view-c"), QStringLiteral("1"), QStringLiteral("x"), 1);
    // The address is changed after the row was saved, so the sync does find a flagged row and
    // fails at the connection.
    settings_->setBaseUrl(QStringLiteral("http://127.0.0.1:1")); // refused: the sync fails
    ArticleSyncTask task(clock_);
    runTask(task.run(context_));
    runTask(task.run(context_)); // a second run keeps the one timer
    EXPECT_EQ(clock_.activeTimerCount(), 1u);
    clock_.advance(ArticleSyncTask::kIntervalMs);
    ASSERT_TRUE(pumpUntil([&] { return !task.isSyncRunning(); }));
    // A failed sync must leave the timer running and the flag set, so a later tick can try the
    // same row again.
    EXPECT_TRUE(task.isTimerActive());
    EXPECT_EQ(flagOf(QStringLiteral("view-c")), 1);

    runTask(task.dispose());
    // The cancelled timer is checked from both sides: the task no longer reports one, and the
    // clock has none left to fire.
    EXPECT_FALSE(task.isTimerActive());
    EXPECT_EQ(clock_.activeTimerCount(), 0u);
}

TEST_F(ArticleSyncTest, WhileNobodyIsSignedInTheTicksDoNothing)
{
    // The listener has to be bound before the first tick, or a line logged by a tick could go
    // unnoticed.
    mofan::test::UdpLogListener logs;
    ASSERT_TRUE(logs.bound());
    // This manager uses the same folder but reports no user. It gets a registry of its own because
    // the fixture's registry hands out the signed-in manager.
    auto signedOut = DatabaseManager::create({dir_.path(), QByteArray(kArticleSyncTestSuffix), []() -> QCoro::Task<std::optional<QString>> {
        co_return std::nullopt;
    }});
    ServiceRegistry registry;
    registry.registerFactory<DatabaseManager>([signedOut] { return signedOut; });
    LaunchContext context{&registry, Environment::unitTest};

    ArticleSyncTask task(clock_);
    runTask(task.run(context));
    // Each tick is allowed to finish before the next, since a tick that finds a sync running does
    // nothing and would not exercise the signed-out path.
    for (int tick = 0; tick < 3; ++tick) {
        clock_.advance(ArticleSyncTask::kIntervalMs);
        ASSERT_TRUE(pumpUntil([&] { return !task.isSyncRunning(); }));
    }
    // A line logged now arrives after anything the ticks logged.
    logDebug(QStringLiteral("ticks done"));
    // The first line to arrive must be the one logged above. A message from a tick would come
    // ahead of it and break the comparison.
    EXPECT_EQ(mofan::test::stripAnsi(logs.lines(1)).join(QStringLiteral(" | ")).toStdString(), "ticks done")
        << "no \"Error during sync\" every 5 seconds on the sign-in window";
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_TRUE(task.isTimerActive()) << "the sync starts working once a user signs in";
    runTask(task.dispose());
}

TEST_F(ArticleSyncTest, ASyncUploadsNothingMoreOnceItsSignInNoLongerHolds)
{
    // Two flagged rows are needed: the first is already on its way when the sign-in changes, and
    // the second shows whether the sync goes on.
    struct Case {
        const char* name;
        Json stored;
    };
    const Case cases[] = {
        {"signed out", nullptr},
        {"someone else signed in", Json{{"uuid", "u-other"}, {"token", "tok-other"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left another user or none behind, so the sign-in is restored, and
        // saving both rows sets their flags again.
        storeUser(Json{{"uuid", "u-sync"}, {"token", "tok-sync"}});
        saveRow(QStringLiteral("view-1"), QStringLiteral("1"), QStringLiteral("a"), 1);
        saveRow(QStringLiteral("view-2"), QStringLiteral("1"), QStringLiteral("b"), 1);
        server_.clearRequests();
        // The handler stays registered after this pass of the loop, so it shares ownership of the
        // gate it captured.
        auto gate = std::make_shared<mofan::test::ReplyGate>();
        server_.handle("POST", "/api/v1/update-workspace-view", [gate](const mofan::test::RecordedRequest&) {
            gate->wait();
            return Reply::json({{"code", 0}, {"data", nullptr}, {"msg", ""}});
        });

        ArticleSyncTask task(clock_);
        runTask(task.run(context_));
        clock_.advance(ArticleSyncTask::kIntervalMs);
        ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/update-workspace-view", 1));
        // The order matters: the first upload has arrived and waits at the gate, the sign-in
        // changes, and only then is the reply let go. The sync must notice the change before it
        // takes up the second row.
        storeUser(c.stored);
        gate->open();
        ASSERT_TRUE(pumpUntil([&] { return !task.isSyncRunning(); }));

        // The count must hold before the first request is indexed below. That request still
        // carries the old token, as it was sent before the change.
        ASSERT_EQ(server_.requestCount("/api/v1/update-workspace-view"), 1u) << "the second row stays";
        EXPECT_EQ(server_.requestsTo("/api/v1/update-workspace-view")[0].header("Authorization"), "tok-sync");
        // The test does not rely on which row is uploaded first. It reads the id from the request
        // and checks the other row: if "view-1" was posted, "view-2" must still be flagged.
        const std::string first = server_.requestsTo("/api/v1/update-workspace-view")[0].json()["view_id"].get<std::string>();
        const QString second = first == "view-1" ? QStringLiteral("view-2") : QStringLiteral("view-1");
        EXPECT_EQ(flagOf(second), 1) << "kept for this user's next sync";
        runTask(task.dispose());
    }
}
