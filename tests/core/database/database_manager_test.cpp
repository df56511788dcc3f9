// DatabaseManager on real SQLCipher files in a temporary folder: one shared
// open per user, the refusals, encryption at rest, corrupt files moved aside,
// a feature's table made on first use, and rows surviving into a new process.
// The rows live in a table of the test's own: the manager knows no feature's
// table.
#include "core/database/app_database.h"
#include "core/database/database_error.h"
#include "core/database/database_manager.h"
#include "core/database/sqlite_connection.h"
#include "core/database/sqlite_statement.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"

#include "support/async.h"
#include "support/scoped_registry.h"
#include "support/scoped_settings.h"
#include "support/udp_log_listener.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <iostream>
#include <vector>

namespace mofan {
namespace {

using test::runTask;

// Forty hex digits, the second run of A to F in upper case, so a successful open with it also
// shows that both cases are accepted.
constexpr char kManagerTestSuffix[] = "0123456789abcdef0123456789ABCDEF01234567";
// Same length and alphabet as the suffix above, so a file keyed with it is refused for a wrong key
// and not for a malformed one.
constexpr char kOtherSuffix[] = "fedcba9876543210fedcba9876543210fedcba98";
// Mixes lower case, upper case, digits, a hyphen and an underscore, so the ordinary opens cover
// these kinds of character in an id.
constexpr char kUser[] = "u-1a2B_3c";

// Takes the pointer by value: the coroutine frame then holds its own share, where a reference
// parameter could dangle once the caller's lambda has returned.
QCoro::Task<std::optional<QString>> giveUserId(std::shared_ptr<std::optional<QString>> id)
{
    // The cell is read when the body runs, not when the manager is made, so a test can change the
    // user between two opens.
    std::optional<QString> copy = *id;
    co_return copy;
}

// Builds a manager whose user source reads the shared cell at each call. Assigning through the
// pointer later therefore changes whom the same manager opens for. The suffix, in contrast, is
// fixed at creation, and an empty folder leaves the choice to the settings.
std::shared_ptr<DatabaseManager> makeManager(
    const QString& folder, std::shared_ptr<std::optional<QString>> user, QByteArray suffix = kManagerTestSuffix)
{
    return DatabaseManager::create({folder, std::move(suffix), [user] { return giveUserId(user); }});
}

// Turns the outcome of an open into text that can be compared. A success gives a marker no refusal
// uses, so an unexpected open fails the comparison with a readable message. Exceptions of other
// types pass through and fail the test.
QString openError(DatabaseManager& manager)
{
    try {
        runTask(manager.openForCurrentUser());
    } catch (const DatabaseError& e) {
        return e.message();
    }
    return QStringLiteral("<opened>");
}

// The test's own table, made the way a feature makes its table.
constexpr char kManagerNoteTable[] = "ManagerTestNote";
// IF NOT EXISTS makes running it again harmless, and the primary key on the id is what lets a
// later write replace a row.
constexpr char kCreateManagerNoteTableSql[] =
    "CREATE TABLE IF NOT EXISTS \"ManagerTestNote\" (\"id\" TEXT NOT NULL PRIMARY KEY, \"body\" TEXT NOT NULL)";

struct ManagerNote {
    QString id;
    QString body;
};

// Makes the table if needed and stores the note in one job. Writing an id that is already there
// replaces its body instead of failing.
void writeManagerNote(AppDatabase& db, const ManagerNote& note)
{
    // Capturing by reference is sound only because the call waits for the job; a job that was
    // merely queued would outlive the note.
    db.runAndWait([&](SqliteConnection& c) {
        db.ensureTable(kManagerNoteTable, kCreateManagerNoteTableSql);
        auto insert = c.prepare("INSERT OR REPLACE INTO \"ManagerTestNote\" (\"id\", \"body\") VALUES (?1, ?2)");
        insert.bind(1, note.id).bind(2, note.body);
        insert.run();
    });
}

// Returns no value when the row is missing, which stays distinct from a row whose body is empty.
std::optional<QString> readManagerNote(AppDatabase& db, const QString& id)
{
    std::optional<QString> body;
    db.runAndWait([&](SqliteConnection& c) {
        // Also needed for reading: on a new file the select would otherwise fail with a missing
        // table instead of finding no row.
        db.ensureTable(kManagerNoteTable, kCreateManagerNoteTableSql);
        auto select = c.prepare("SELECT \"body\" FROM \"ManagerTestNote\" WHERE \"id\" = ?1");
        select.bind(1, id);
        // One step is enough, since the id is the primary key and at most one row can match.
        if (select.step())
            body = select.text(0);
    });
    return body;
}

// Reads the schema without making the test's table first, so it shows what the file held before
// the call. The query sets no order, which is enough for callers expecting no name or one.
QStringList managerTableNames(AppDatabase& db)
{
    QStringList names;
    db.runAndWait([&](SqliteConnection& c) {
        auto select = c.prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
        while (select.step())
            names << select.text(0);
    });
    return names;
}

// Every file and folder below `folder`, relative to it.
QStringList entriesBelow(const QString& folder)
{
    QStringList out;
    // Hidden entries are included so that a stray dot file also breaks the tests that expect an
    // exact listing.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    // Directory iteration promises no order, and the callers compare whole lists.
    out.sort();
    return out;
}

// Counts the tables the file shows under `key` (no key: plain SQLite reading).
qint64 readTableCount(const QString& path, const std::optional<QByteArray>& key)
{
    // Opens its own connection, past the manager, so the result depends on the file and the key
    // alone.
    auto connection = SqliteConnection::open(path);
    // The key has to be set before the first read. SQLCipher does not check it at this point: a
    // wrong key shows up as an error from the first statement that reads the file.
    if (key)
        connection->key(*key);
    auto count = connection->prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table'");
    // A count without grouping yields exactly one row, even for an empty schema, so the result of
    // the step needs no check.
    count.step();
    return count.integer(0);
}

// Gives each test its own temporary folder and its own user cell, so files and users of one test
// cannot reach another.
class DatabaseManagerTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running against a folder that was not created.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Spells out the layout the tests expect, a "db" folder with one file named after the user id.
    QString dbPath(const QString& user) const { return dir_.filePath("db/" + user + ".db"); }

    QTemporaryDir dir_;
    // Shared with the managers from makeManager, so assigning to the pointed-at value switches the
    // user of a manager that already exists.
    std::shared_ptr<std::optional<QString>> user_ = std::make_shared<std::optional<QString>>(QString(kUser));
};

TEST_F(DatabaseManagerTest, OpensBeforeTheFirstFinishesShareOneDatabase)
{
    // Both opens are started before either is awaited, so the second meets one still under way.
    // The third, after both have finished, must give the same object too.
    auto manager = makeManager(dir_.path(), user_);
    auto first = manager->openForCurrentUser();
    auto second = manager->openForCurrentUser();
    auto a = runTask(std::move(first));
    auto b = runTask(std::move(second));
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(runTask(manager->openForCurrentUser()), a);
    // The exact listing also rules out side files next to the database while it is open.
    EXPECT_EQ(entriesBelow(dir_.path()), (QStringList{"db", QStringLiteral("db/%1.db").arg(kUser)}));
    // Reading the schema proves more than a non-null pointer: the file must really be readable
    // under its key.
    EXPECT_EQ(managerTableNames(*a), QStringList{}) << "readable, and the manager made no table";
}

TEST_F(DatabaseManagerTest, AFeatureTableIsMadeOnItsFirstUseAndKeptWithItsRows)
{
    {
        // No pointer to the manager is kept past this line, and the database must stay usable
        // through its own.
        auto db = runTask(makeManager(dir_.path(), user_)->openForCurrentUser());
        writeManagerNote(*db, {"n-1", "第一条"});
        // Asks for the same table a second time within one open, with a row already in it, to show
        // the row is not lost.
        db->runAndWait([&](SqliteConnection&) { db->ensureTable(kManagerNoteTable, kCreateManagerNoteTableSql); });
        EXPECT_EQ(readManagerNote(*db, "n-1"), QStringLiteral("第一条")) << "asking again changes nothing";
    }
    // A new manager has no memory of the earlier open, so the table and the row must come from the
    // file.
    auto reopened = runTask(makeManager(dir_.path(), user_)->openForCurrentUser());
    EXPECT_EQ(managerTableNames(*reopened), QStringList{kManagerNoteTable});
    EXPECT_EQ(readManagerNote(*reopened, "n-1"), QStringLiteral("第一条")) << "an existing file keeps its rows";
}

TEST_F(DatabaseManagerTest, RefusesWithoutAUsableUserAndCreatesNothing)
{
    struct Case {
        std::optional<QString> user;
        QByteArray suffix;
        const char* message;
    };
    // A missing and an empty id count as no user. The id of 65 letters is one over the limit, and
    // the one ending in a newline catches a pattern whose end anchor tolerates it. The bad
    // suffixes are empty, 16 digits long, and 40 characters long but starting with a letter
    // outside hex.
    const Case cases[] = {
        {std::nullopt, kManagerTestSuffix, DatabaseManager::kNoUserMessage},
        {QString(), kManagerTestSuffix, DatabaseManager::kNoUserMessage},
        {"../escape", kManagerTestSuffix, DatabaseManager::kUnsafeUserIdMessage},
        {"a/b", kManagerTestSuffix, DatabaseManager::kUnsafeUserIdMessage},
        {"..", kManagerTestSuffix, DatabaseManager::kUnsafeUserIdMessage},
        {"with space", kManagerTestSuffix, DatabaseManager::kUnsafeUserIdMessage},
        {"line\n", kManagerTestSuffix, DatabaseManager::kUnsafeUserIdMessage},
        {"用户", kManagerTestSuffix, DatabaseManager::kUnsafeUserIdMessage},
        {"u';--", kManagerTestSuffix, DatabaseManager::kUnsafeUserIdMessage},
        {QString(65, 'a'), kManagerTestSuffix, DatabaseManager::kUnsafeUserIdMessage},
        {kUser, "", DatabaseManager::kBadKeySuffixMessage},
        {kUser, "0123456789abcdef", DatabaseManager::kBadKeySuffixMessage},
        {kUser, "g123456789abcdef0123456789abcdef01234567", DatabaseManager::kBadKeySuffixMessage},
    };
    for (const auto& c : cases) {
        *user_ = c.user;
        // A new manager for each case, because the suffix cannot change after creation.
        auto manager = makeManager(dir_.path(), user_, c.suffix);
        EXPECT_EQ(openError(*manager), QString::fromLatin1(c.message)) << c.user.value_or("<none>").toStdString();
        // Not even the "db" folder may appear, so the refusal has to come before anything is made
        // on disk. The cases share one folder, so a leftover from one would fail the later ones as
        // well.
        EXPECT_TRUE(entriesBelow(dir_.path()).isEmpty()) << c.user.value_or("<none>").toStdString();
    }
    // The longest id allowed still works.
    *user_ = QString(64, 'z');
    // With the 65 above, this pins the limit at exactly 64. It has to come after the loop because
    // it creates a file.
    EXPECT_TRUE(runTask(makeManager(dir_.path(), user_)->openForCurrentUser()));
}

// With an empty folder and no user source, the manager has to take the folder from the settings
// and the user from the stored JSON. One manager serves all three opens, so the stored user must
// be looked up again each time.
TEST_F(DatabaseManagerTest, TheStoredUserChoosesTheFile)
{
    test::ScopedSettings settings;
    settings->setSupportFolder(dir_.path());
    test::ScopedRegistry registry;
    // Registered before the first open, so that a store can be found through the registry when the
    // manager needs the stored user.
    registry->registerFactory<KeyValueStore>([] { return std::make_shared<PreferencesKeyValueStore>(); });
    auto manager = DatabaseManager::create({QString(), kManagerTestSuffix, {}});
    PreferencesKeyValueStore store;

    EXPECT_EQ(openError(*manager), QString::fromLatin1(DatabaseManager::kNoUserMessage)) << "nothing stored";
    runTask(store.write(kStoredUserKey, R"({"username":"no id"})"));
    EXPECT_EQ(openError(*manager), QString::fromLatin1(DatabaseManager::kNoUserMessage)) << "a user without uuid";
    // Checked before the usable user is written, since the open after that makes the folder.
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("db")));

    runTask(store.write(kStoredUserKey, R"({"uuid":"stored-user","username":"作者"})"));
    EXPECT_TRUE(runTask(manager->openForCurrentUser()));
    EXPECT_TRUE(QFile::exists(dbPath("stored-user")));
}

TEST_F(DatabaseManagerTest, FileCannotBeReadWithoutTheKey)
{
    auto manager = makeManager(dir_.path(), user_);
    auto db = runTask(manager->openForCurrentUser());
    writeManagerNote(*db, {"v", "{\"secret\":\"机密正文\",\"title\":\"标题\"}"});
    const QString path = dbPath(kUser);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // An unencrypted SQLite file begins with this text, while SQLCipher encrypts the header too.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    // Looks for the body in the UTF-8 bytes an unencrypted file would hold. The table name is
    // checked as well, since the schema would give it away even if the rows were hidden.
    EXPECT_FALSE(bytes.contains(QStringLiteral("机密正文").toUtf8()));
    EXPECT_FALSE(bytes.contains(kManagerNoteTable));

    // The key is the bytes of the user id followed directly by the suffix: here 9 + 40 = 49 bytes.
    const QByteArray rightKey = QByteArray(kUser) + kManagerTestSuffix;
    struct Case {
        const char* what;
        std::optional<QByteArray> key;
    };
    // Each entry drops or changes one part of the key, so neither the user id alone nor the id
    // with another suffix may open the file.
    const Case refused[] = {
        {"no key", std::nullopt},
        {"other suffix", QByteArray(kUser) + kOtherSuffix},
        {"user id alone", QByteArray(kUser)},
    };
    for (const auto& c : refused) {
        try {
            readTableCount(path, c.key);
            // Reached only when the read succeeded, which is the failure being looked for.
            ADD_FAILURE() << c.what << ": readable";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.isNotADatabase()) << c.what << ": " << e.what();
        }
    }
    // The control for the refusals above: the same file opens with the full key and shows one
    // table, the test's own, so it was the key that made the difference.
    EXPECT_EQ(readTableCount(path, rightKey), 1);

    const QString cli = QStandardPaths::findExecutable("sqlcipher");
    // The command line tool is optional. Without it the test ends here with the checks made so
    // far.
    if (cli.isEmpty())
        return;
    // Feeds a script to the tool and returns both output streams joined, so a check need not know
    // whether an error message went to one or the other.
    auto runCli = [&](const QByteArray& script) {
        QProcess process;
        process.start(cli, {path});
        process.write(script);
        // Ends the tool's input; without this it would wait for more commands until the timeout of
        // 20 seconds.
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(20000));
        return process.readAllStandardOutput() + process.readAllStandardError();
    };
    const QByteArray query = "SELECT body FROM \"ManagerTestNote\";\n";
    EXPECT_TRUE(runCli(query).contains("not a database"));
    EXPECT_TRUE(runCli("PRAGMA key = '" + rightKey + "';\n" + query).contains(QStringLiteral("标题").toUtf8()));
}

TEST_F(DatabaseManagerTest, FileThatIsNotADatabaseIsMovedAsideThenStartedAfresh)
{
    // Each case writes a file of its own kind to the given path. The last two are valid databases
    // that just cannot be read with this user's key, and they must be treated like the noise.
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        {"random bytes",
            [](const QString& path) {
                QByteArray noise(8192, Qt::Uninitialized);
                // The generator fills whole 32-bit words, so the byte count is divided by four:
                // 8192 / 4 = 2048 words.
                QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(noise);
            }},
        {"plain SQLite file",
            [](const QString& path) { SqliteConnection::open(path)->execute("CREATE TABLE t (x)"); }},
        {"keyed with another suffix",
            [](const QString& path) {
                auto c = SqliteConnection::open(path);
                c->key(QByteArray(kUser) + kOtherSuffix);
                // Creating a table forces pages to be written. Without a write SQLite would leave
                // the file empty, and an empty file opens as a new database.
                c->execute("CREATE TABLE t (x)");
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, so the file moved aside in one is not counted in the next.
        QTemporaryDir dir;
        ASSERT_TRUE(QDir().mkpath(dir.filePath("db")));
        const QString path = dir.filePath(QStringLiteral("db/%1.db").arg(kUser));
        c.make(path);
        QFile original(path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        // Closed before the manager runs, since on some platforms an open handle prevents a file
        // from being renamed.
        original.close();

        // Bound before the open starts, because a UDP message sent while nobody listens is lost.
        test::UdpLogListener log;
        ASSERT_TRUE(log.bound());
        auto manager = makeManager(dir.path(), user_);
        // Both callers are in line before the failure is known, so the second has to share the
        // result of the first.
        auto first = manager->openForCurrentUser();
        auto waiting = manager->openForCurrentUser();
        QString firstError, waitingError;
        try {
            runTask(std::move(first));
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.isNotADatabase()) << e.what();
            firstError = e.message();
        }
        try {
            runTask(std::move(waiting));
        } catch (const DatabaseError& e) {
            waitingError = e.message();
        }
        // Had the second caller started an open of its own after the move, it would have found no
        // file and succeeded, leaving its error empty.
        EXPECT_EQ(waitingError, firstError) << "the waiting caller gets the same failure";

        const QStringList entries = QDir(dir.filePath("db")).entryList(QDir::Files);
        // One file only: the bad one under its new name. The failing open must not already have
        // put a fresh database in its place.
        ASSERT_EQ(entries.size(), 1) << entries.join(' ').toStdString();
        // Only the beginning of the name is fixed; what follows the dash is left open.
        EXPECT_TRUE(entries[0].startsWith(QStringLiteral("%1.db.corrupt-").arg(kUser))) << entries[0].toStdString();
        QFile aside(dir.filePath("db/" + entries[0]));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), before) << "kept unchanged for recovery";
        // The message has to name the original path, not the one the file was moved to.
        EXPECT_TRUE(log.lines(2).join('\n').contains(QStringLiteral("【数据库文件损坏，删除旧数据:") + path + "】"));

        // The same manager is used on purpose: after the failure it must try again, and now it
        // starts with an empty file.
        auto fresh = runTask(manager->openForCurrentUser());
        EXPECT_EQ(readManagerNote(*fresh, "v"), std::nullopt);
        writeManagerNote(*fresh, {"v", "{}"});
        EXPECT_EQ(readManagerNote(*fresh, "v"), QStringLiteral("{}"));
        EXPECT_TRUE(QFile::exists(path));
    }
}

TEST_F(DatabaseManagerTest, OtherOpenFailuresLeaveTheFileAndAllowALaterOpen)
{
    // A folder where the file should be: SQLite cannot open it, and it is not
    // "not a database", so nothing may be moved.
    ASSERT_TRUE(QDir().mkpath(dbPath(kUser)));
    // Kept for both opens, so the second one shows that the failure left no trace in the manager.
    auto manager = makeManager(dir_.path(), user_);
    try {
        runTask(manager->openForCurrentUser());
        ADD_FAILURE() << "opened a folder";
    } catch (const DatabaseError& e) {
        // This flag separates a file that may be moved aside from one that must stay where it is.
        EXPECT_FALSE(e.isNotADatabase()) << e.what();
    }
    // The listing is the same as before the open: the folder is still there and nothing was
    // renamed or added.
    EXPECT_EQ(entriesBelow(dir_.path()), (QStringList{"db", QStringLiteral("db/%1.db").arg(kUser)}));

    // Takes the obstacle away, so the next open can create a real file at the same path.
    ASSERT_TRUE(QDir(dbPath(kUser)).removeRecursively());
    EXPECT_TRUE(runTask(manager->openForCurrentUser())) << "a failed open is not remembered";
}

TEST_F(DatabaseManagerTest, EachUserHasTheirOwnFileAndTheFirstStaysOpen)
{
    // One manager throughout, with only the user cell changing, as when another user signs in
    // while the application runs.
    auto manager = makeManager(dir_.path(), user_);
    auto first = runTask(manager->openForCurrentUser());
    writeManagerNote(*first, {"mine", "first"});

    *user_ = QStringLiteral("second-user");
    auto second = runTask(manager->openForCurrentUser());
    EXPECT_NE(second, first);
    // Switching users must not close the first database, since code may still hold it.
    EXPECT_FALSE(first->isClosed());
    EXPECT_TRUE(QFile::exists(dbPath("second-user")));
    EXPECT_EQ(readManagerNote(*second, "mine"), std::nullopt);

    *user_ = QString(kUser);
    // Going back gives the same object, so the manager keeps the databases of both users and does
    // not open the file a second time.
    EXPECT_EQ(runTask(manager->openForCurrentUser()), first);
}

TEST_F(DatabaseManagerTest, ClosingAllRunsTheJobsAskedFirstAndALaterOpenOpensTheFileAgain)
{
    auto manager = makeManager(dir_.path(), user_);
    auto db = runTask(manager->openForCurrentUser());
    // Asked, not awaited: the application may end with writes still queued.
    std::vector<QCoro::Task<>> queued;
    // Each job captures the database pointer and its own copy of the id by value, since it may run
    // after this loop has moved on. The returned tasks are kept but not awaited.
    for (const char* id : {"q-1", "q-2", "q-3"})
        queued.push_back(db->run([db, id = QString::fromLatin1(id)](SqliteConnection& c) {
            db->ensureTable(kManagerNoteTable, kCreateManagerNoteTableSql);
            auto insert = c.prepare("INSERT INTO \"ManagerTestNote\" (\"id\", \"body\") VALUES (?1, ?2)");
            insert.bind(1, id).bind(2, QStringLiteral("排队"));
            insert.run();
        }));
    // Has to let the three queued jobs finish before the file is closed; dropping the queue would
    // lose their rows.
    manager->closeAll();
    EXPECT_TRUE(db->isClosed());
    // The refusal is an exception, so a late caller learns that its job did not run.
    EXPECT_THROW(db->runAndWait([](SqliteConnection&) {}), DatabaseError) << "a closed database takes no more jobs";

    // The manager must not hand out the closed object again, so a new one reads the same file and
    // has to find all three rows.
    auto reopened = runTask(manager->openForCurrentUser());
    EXPECT_NE(reopened, db);
    for (const char* id : {"q-1", "q-2", "q-3"})
        EXPECT_EQ(readManagerNote(*reopened, QString::fromLatin1(id)), QStringLiteral("排队")) << id;
}

TEST_F(DatabaseManagerTest, AnotherSupportFolderOpensItsOwnFileForTheSameUser)
{
    // The process's manager outlives the support folder a test gave it: the
    // file opened before was moved with its folder and could not be written.
    QTemporaryDir other;
    test::ScopedSettings settings;
    settings->setSupportFolder(dir_.path());
    // The empty folder makes the manager use the support folder of the settings, which the test
    // changes between opens.
    auto manager = makeManager(QString(), user_);
    auto first = runTask(manager->openForCurrentUser());
    writeManagerNote(*first, {"mine", "first"});

    settings->setSupportFolder(other.path());
    auto second = runTask(manager->openForCurrentUser());
    // The user is the same, so a manager that remembered databases by user id alone would return
    // the first one here.
    EXPECT_NE(second, first);
    EXPECT_TRUE(QFile::exists(other.filePath(QStringLiteral("db/") + kUser + ".db")));
    EXPECT_EQ(readManagerNote(*second, "mine"), std::nullopt);
    // The same id is written to both files with different texts, so a mix-up of the two would show
    // in the reads that follow.
    writeManagerNote(*second, {"mine", "second"});
    EXPECT_EQ(readManagerNote(*second, "mine"), "second");

    settings->setSupportFolder(dir_.path());
    // With the old folder back, the database opened there is found again, still open and with its
    // own row.
    EXPECT_EQ(runTask(manager->openForCurrentUser()), first);
    EXPECT_EQ(readManagerNote(*first, "mine"), "first");
}

// Rows written by one process, read back by a fresh process (this binary,
// run again with only the reader below).
const QList<ManagerNote>& rowsForReopen()
{
    // The texts hold what careless quoting or printing would break: an escaped and a real line
    // break, both kinds of quotes, a semicolon, SQL comment marks, Chinese characters and an empty
    // body. Both processes run this same binary, so they agree on the rows without passing them
    // along.
    static const QList<ManagerNote> rows{
        {"article-1", "{\"document\":{\"type\":\"page\",\"children\":[]}}"},
        {"article-2", "{\"text\":\"line one\\nline 'two' \\\"quoted\\\"\"}\n名字 ' \" ; --"},
        {"x", ""},
    };
    return rows;
}

// Used for the expected rows and for the printed ones, so the two sides cannot differ in form.
Json managerNoteJson(const ManagerNote& note)
{
    return Json{{"id", note.id.toStdString()}, {"body", note.body.toStdString()}};
}

// Tells the reader process which temporary folder to open.
constexpr char kReaderDirVariable[] = "MOFAN_DB_REOPEN_DIR";

TEST_F(DatabaseManagerTest, ANewProcessReadsBackEveryRow)
{
    {
        // The manager and the database live only in this block, so this test holds neither when
        // the reader starts.
        auto manager = makeManager(dir_.path(), user_);
        auto db = runTask(manager->openForCurrentUser());
        writeManagerNote(*db, {rowsForReopen()[0].id, "an earlier text"});
        // The update after the first insert is what must survive.
        for (const auto& row : rowsForReopen())
            writeManagerNote(*db, row);
    }

    QProcess reader;
    // Starts from the parent's environment and adds one variable, so the reader keeps settings
    // such as library paths.
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(kReaderDirVariable, dir_.path());
    reader.setProcessEnvironment(env);
    // The DISABLED_ prefix keeps the reader out of ordinary runs, so the filter that names it
    // needs the second flag as well.
    reader.start(QCoreApplication::applicationFilePath(),
        {"--gtest_filter=DatabaseManagerReader.DISABLED_PrintsStoredRows", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(reader.waitForFinished(60000));
    const QString out = QString::fromUtf8(reader.readAllStandardOutput());
    // A failed assertion in the reader gives a non-zero exit code, and its output is shown here
    // because it is visible nowhere else.
    ASSERT_EQ(reader.exitCode(), 0) << out.toStdString() << reader.readAllStandardError().toStdString();

    QStringList printed;
    for (const auto& line : out.split('\n')) {
        // The test framework prints lines of its own to the same stream. The marker picks out the
        // data, and dropping its four characters leaves plain JSON.
        if (line.startsWith("ROW "))
            printed << line.mid(4);
    }
    Json expected = Json::array();
    for (const auto& row : rowsForReopen())
        expected.push_back(managerNoteJson(row));
    // One line holds the whole array, because an unindented dump writes the line breaks inside
    // strings as escapes.
    ASSERT_EQ(printed.size(), 1) << out.toStdString();
    // Compared as parsed JSON, so the order of keys and the way characters are escaped do not
    // matter.
    EXPECT_EQ(Json::parse(printed[0].toStdString()), expected);
}

// The other half of the test above, run in the second process. It opens the same folder for the
// same user, looks up each expected id and prints the bodies it really found.
TEST(DatabaseManagerReader, DISABLED_PrintsStoredRows)
{
    const QString folder = qEnvironmentVariable(kReaderDirVariable);
    // Guards against a run with disabled tests switched on but without the variable, where there
    // is no folder to read.
    ASSERT_FALSE(folder.isEmpty());
    auto manager = makeManager(folder, std::make_shared<std::optional<QString>>(QString(kUser)));
    auto db = runTask(manager->openForCurrentUser());
    Json rows = Json::array();
    for (const auto& expected : rowsForReopen()) {
        const auto body = readManagerNote(*db, expected.id);
        // Has to stop the test here, since the next line dereferences the body.
        ASSERT_TRUE(body) << expected.id.toStdString();
        rows.push_back(managerNoteJson({expected.id, *body}));
    }
    std::cout << "ROW " << rows.dump() << std::endl;
}

} // namespace
} // namespace mofan
