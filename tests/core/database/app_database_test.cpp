// The database's own thread: every statement runs there, never on the
// caller's thread, one job at a time in the order the jobs were asked for;
// a job's error reaches its caller; closing lets the jobs asked for before
// it write their rows, and refuses the ones after.
#include "core/database/app_database.h"

#include "core/database/database_error.h"
#include "core/database/sqlite_connection.h"
#include "core/database/sqlite_statement.h"

#include "support/async.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <vector>

namespace mofan {
namespace {

using test::pumpUntil;
using test::runTask;

constexpr char kAppDatabaseTestKey[] = "u0123456789abcdef0123456789abcdef01234567";
constexpr const char* kAppDatabaseTestTable = "CREATE TABLE IF NOT EXISTS \"Ordered\" (\"n\" INTEGER NOT NULL)";

// Runs `job` and counts it done once its caller has resumed.
QCoro::Task<> appDatabaseTestRun(AppDatabase& db, AppDatabase::Job job, int& done)
{
    co_await db.run(std::move(job));
    ++done;
}

class AppDatabaseThreadTest : public ::testing::Test {
protected:
    std::unique_ptr<AppDatabase> open()
    {
        return std::make_unique<AppDatabase>(
            openAppDatabaseConnection(dir_.filePath("t.db"), kAppDatabaseTestKey, nullptr));
    }

    // The rows of a file opened anew, in the order they were written.
    std::vector<qint64> storedRows()
    {
        auto db = open();
        std::vector<qint64> rows;
        db->runAndWait([&](SqliteConnection& c) {
            db->ensureTable("Ordered", kAppDatabaseTestTable);
            auto s = c.prepare("SELECT \"n\" FROM \"Ordered\" ORDER BY rowid");
            while (s.step())
                rows.push_back(s.integer(0));
        });
        return rows;
    }

    // A job that writes `n` and notes the thread it ran on.
    static AppDatabase::Job insertJob(AppDatabase& db, qint64 n, std::shared_ptr<std::vector<QThread*>> threads)
    {
        return [&db, n, threads](SqliteConnection& c) {
            threads->push_back(QThread::currentThread());
            db.ensureTable("Ordered", kAppDatabaseTestTable);
            auto insert = c.prepare("INSERT INTO \"Ordered\" (\"n\") VALUES (?1)");
            insert.bind(1, n);
            insert.run();
        };
    }

    QTemporaryDir dir_;
};

TEST_F(AppDatabaseThreadTest, JobsRunOneAtATimeOnTheDatabasesThreadInTheOrderAskedFor)
{
    auto db = open();
    auto threads = std::make_shared<std::vector<QThread*>>();
    constexpr int kJobs = 40;
    // Asked for from many tasks at once, none awaited before the next starts,
    // and one waited for in the middle.
    std::vector<QCoro::Task<>> pending;
    int finished = 0;
    for (int n = 0; n < kJobs; ++n) {
        if (n == kJobs / 2)
            db->runAndWait(insertJob(*db, n, threads));
        else
            pending.push_back(appDatabaseTestRun(*db, insertJob(*db, n, threads), finished));
    }
    ASSERT_TRUE(pumpUntil([&] { return finished == kJobs - 1; }));

    std::vector<qint64> expected;
    for (int n = 0; n < kJobs; ++n)
        expected.push_back(n);
    db.reset();
    EXPECT_EQ(storedRows(), expected);
    ASSERT_EQ(threads->size(), std::size_t(kJobs));
    for (QThread* thread : *threads) {
        EXPECT_NE(thread, QThread::currentThread()) << "never on the caller's thread";
        EXPECT_EQ(thread, threads->front()) << "always the same thread";
    }
}

TEST_F(AppDatabaseThreadTest, AJobsErrorReachesItsCallerAndTheNextJobsStillRun)
{
    auto db = open();
    struct Case {
        const char* what;
        AppDatabase::Job job;
        const char* message;
    };
    const Case cases[] = {
        {"bad SQL", [](SqliteConnection& c) { c.execute("SELEC 1"); }, "syntax error"},
        {"refused write",
            [](SqliteConnection& c) {
                c.execute("PRAGMA query_only = ON");
                c.execute("CREATE TABLE \"Refused\" (\"x\")");
            },
            "readonly"},
        {"error of our own", [](SqliteConnection&) { throw DatabaseError("no such view"); }, "no such view"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString caught;
        runTask([](AppDatabase& d, AppDatabase::Job job, QString& out) -> QCoro::Task<> {
            try {
                co_await d.run(std::move(job));
            } catch (const DatabaseError& e) {
                out = e.message();
            }
        }(*db, c.job, caught));
        EXPECT_TRUE(caught.contains(QString::fromLatin1(c.message))) << caught.toStdString();
        try {
            db->runAndWait(c.job);
            ADD_FAILURE() << "the waiting caller gets the error too";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.message))) << e.what();
        }
        db->runAndWait([](SqliteConnection& c) { c.execute("PRAGMA query_only = OFF"); });
    }
    auto threads = std::make_shared<std::vector<QThread*>>();
    runTask(db->run(insertJob(*db, 7, threads)));
    db.reset();
    EXPECT_EQ(storedRows(), std::vector<qint64>{7});
}

TEST_F(AppDatabaseThreadTest, ClosingWritesWhatWasAskedForBeforeAndRefusesWhatComesAfter)
{
    auto db = open();
    auto threads = std::make_shared<std::vector<QThread*>>();
    // Written on and on, nothing awaited: closing must not drop any of them.
    std::vector<QCoro::Task<>> pending;
    int finished = 0;
    for (int n = 0; n < 20; ++n)
        pending.push_back(appDatabaseTestRun(*db, insertJob(*db, n, threads), finished));
    db->close();
    EXPECT_TRUE(db->isClosed());
    EXPECT_EQ(threads->size(), 20u) << "every job asked for ran before the connection closed";
    ASSERT_TRUE(pumpUntil([&] { return finished == 20; })) << "and each caller was told";

    bool refused = false;
    try {
        db->runAndWait([](SqliteConnection& c) { c.execute("SELECT 1"); });
    } catch (const DatabaseError& e) {
        refused = e.message().contains("closed");
    }
    EXPECT_TRUE(refused);
    db.reset();
    EXPECT_EQ(storedRows().size(), 20u);
}

} // namespace
} // namespace mofan
