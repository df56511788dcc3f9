// The document table on a real SQLCipher file: made by the DAO's first use,
// kept with its rows when the file is opened again, the DAO's reads and
// writes, the change announcements and the validation that stops bad writes.
#include "core/database/app_database.h"
#include "core/database/database_error.h"
#include "core/database/sqlite_connection.h"
#include "core/database/sqlite_statement.h"
#include "workspace/services/document_entity_dao.h"

#include "support/async.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

namespace mofan {
namespace {

using test::runTask;

// Each open in the fixture passes this same key, so the test that reopens the file can read what
// the first connection wrote.
constexpr char kDocumentTableTestKey[] = "u0123456789abcdef0123456789abcdef01234567";

// GoogleTest builds a new fixture for each test, so no test sees another's file, rows or recorded
// changes.
class DatabaseDocumentTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here returns from SetUp, so no database is opened under a path that does
        // not exist.
        ASSERT_TRUE(dir_.isValid());
        open();
    }

    // Also called a second time, by the test that closes the file: the path and key are the same,
    // so it gets the same database back. That test drops the old subscription and database first.
    void open()
    {
        db_ = std::make_unique<AppDatabase>(openAppDatabaseConnection(dir_.filePath("u.db"), kDocumentTableTestKey, nullptr));
        // Only the kind of each change is kept, in order of arrival. The announcements go on for
        // as long as the subscription in updates_ is held.
        updates_ = db_->watchTableUpdates([this](const TableUpdate& u) { seen_.push_back(u.kind); });
    }

    // A new DAO for each call, so a row written through one and read through another has passed
    // through the database. The temporary lives until the end of the full expression, which covers
    // the whole runTask() around it.
    DocumentEntityDao dao() { return DocumentEntityDao(*db_); }

    // Statements of the test itself, on the database's thread.
    void onConnection(const std::function<void(SqliteConnection&)>& work) { db_->runAndWait(work); }

    // Reads SQLite's own catalogue, so it needs no table to exist. The lambda fills a local by
    // reference, which works because runAndWait() returns only after the work is done.
    QStringList tableNames()
    {
        QStringList names;
        onConnection([&](SqliteConnection& c) {
            auto s = c.prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
            while (s.step())
                names << s.text(0);
        });
        return names;
    }

    // The rows of the table; a write refused before the table's first use
    // leaves no table, which counts as no rows.
    qint64 rowCount()
    {
        if (!tableNames().contains(QString::fromLatin1(DocumentEntityDao::kTableName)))
            return 0;
        qint64 count = 0;
        onConnection([&](SqliteConnection& c) {
            auto s = c.prepare("SELECT count(*) FROM \"DocumentEntity\"");
            // count(*) without grouping gives exactly one row, even for an empty table, so one
            // step is enough.
            s.step();
            count = s.integer(0);
        });
        return count;
    }

    // Declared before db_ and therefore destroyed after it: the connection is closed before the
    // directory with its file is removed.
    QTemporaryDir dir_;
    std::unique_ptr<AppDatabase> db_;
    Subscription updates_;
    // Tests that compare the whole list rely on it starting empty, or clear it after writing their
    // starting rows.
    std::vector<TableUpdateKind> seen_;
};

TEST_F(DatabaseDocumentTable, SchemaIsTheDocumentTable)
{
    EXPECT_TRUE(tableNames().isEmpty()) << "a new file has no table before the first use";
    // Even a read counts as first use: it makes the table and then reports that there is no row,
    // instead of failing.
    EXPECT_EQ(runTask(dao().selectLatestDocumentRow()), std::nullopt);
    onConnection([&](SqliteConnection& db) {
        auto sql = db.prepare("SELECT sql FROM sqlite_master WHERE type = 'table'");
        // A fatal assertion in a lambda leaves only the lambda, and compiles only because the
        // lambda returns void.
        ASSERT_TRUE(sql.step());
        // SQLite keeps the statement text without "IF NOT EXISTS".
        EXPECT_EQ(sql.text(0).toStdString(),
            "CREATE TABLE \"DocumentEntity\" (\"id\" TEXT NOT NULL, \"version\" TEXT NOT NULL, \"doc\" TEXT NOT NULL, "
            "\"name\" TEXT NOT NULL, \"sync_remote\" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (\"id\"))");
        EXPECT_FALSE(sql.step()) << "only one table";

        struct Column {
            const char* name;
            const char* type;
            const char* defaultValue;
            int pk;
        };
        // The last number is the column's place in the primary key, counted from 1, with 0 for a
        // column outside it. The default is SQL text, hence "0" in quotes for an integer column.
        const Column expected[] = {{"id", "TEXT", "", 1}, {"version", "TEXT", "", 0}, {"doc", "TEXT", "", 0},
            {"name", "TEXT", "", 0}, {"sync_remote", "INTEGER", "0", 0}};
        auto info = db.prepare("PRAGMA table_info(\"DocumentEntity\")");
        for (const auto& c : expected) {
            ASSERT_TRUE(info.step()) << c.name;
            EXPECT_EQ(info.text(1), c.name);
            EXPECT_EQ(info.text(2), c.type) << c.name;
            EXPECT_EQ(info.integer(3), 1) << c.name << " NOT NULL";
            EXPECT_EQ(info.text(4), c.defaultValue) << c.name;
            EXPECT_EQ(info.integer(5), c.pk) << c.name;
        }
        // A row left over here would be a column that the expected array does not know.
        EXPECT_FALSE(info.step());
    });
}

TEST_F(DatabaseDocumentTable, AFileOpenedAgainKeepsItsTableAndRows)
{
    // One row is flagged for sync and one is not, so the sync query after reopening shows that the
    // flag was kept as well as the texts.
    const DocumentEntity rows[] = {{"kept-1", "4", "{\"a\":1}", "一", 1}, {"kept-2", "1", "{}", "二", 0}};
    for (const auto& r : rows)
        runTask(dao().upsertDocumentRow(r));
    // The subscription is let go before the database it came from, and the old connection is
    // closed before open() makes a second one on the same file.
    updates_.cancel();
    db_.reset();

    open();
    EXPECT_EQ(runTask(dao().selectDocumentRowById("kept-1")), rows[0]);
    EXPECT_EQ(runTask(dao().selectRowsToSync()), QList<DocumentEntity>{rows[0]});
    EXPECT_EQ(rowCount(), 2);
    // First use on a file that already has the table must neither fail nor add another.
    EXPECT_EQ(tableNames(), QStringList{"DocumentEntity"});
}

TEST_F(DatabaseDocumentTable, UpsertInsertsThenUpdatesOneRow)
{
    // This type can leave a column unset, unlike DocumentEntity, which is how the test writes a
    // row without its sync flag.
    DocumentEntityColumns first;
    first.id = "view-1";
    first.version = "1";
    first.doc = "{\"a\":1}";
    first.name = "初稿";
    const qint64 rowId = runTask(dao().upsertDocumentRow(first));
    // Written without "sync_remote": the default applies.
    EXPECT_EQ(runTask(dao().selectDocumentRowById("view-1")), (DocumentEntity{"view-1", "1", "{\"a\":1}", "初稿", 0}));

    // A second insert in between moves SQLite's last inserted row id on to "view-0". An upsert
    // that merely returned that id after updating "view-1" would fail the next check.
    runTask(dao().upsertDocumentRow(DocumentEntity{"view-0", "1", "{}", "other", 0}));
    const DocumentEntity second{"view-1", "2", "{\"a\":2}", "二稿", 1};
    EXPECT_EQ(runTask(dao().upsertDocumentRow(second)), rowId) << "the id of the row that was updated";
    EXPECT_EQ(runTask(dao().selectDocumentRowById("view-1")), second);
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(runTask(dao().selectDocumentRowById("missing")), std::nullopt);
    // Three upserts announce three inserts, although the last one updated a row. The reads
    // announce nothing.
    EXPECT_EQ(seen_, std::vector<TableUpdateKind>(3, TableUpdateKind::insert));
}

TEST_F(DatabaseDocumentTable, ReplaceAndDeleteReportWhatChanged)
{
    runTask(dao().upsertDocumentRow(DocumentEntity{"a", "3", "{}", "A", 1}));
    // Drops the insert announced for the starting row, so that only the replaces and deletes below
    // are compared.
    seen_.clear();

    // Replacing an unknown id reports false and adds no row; the count of 0 at the end would show
    // one.
    EXPECT_FALSE(runTask(dao().replaceDocumentRow(DocumentEntity{"nope", "1", "{}", "x", 0})));
    DocumentEntityColumns withoutFlag = documentEntityToColumns(DocumentEntity{"a", "3", "{}", "renamed", 1});
    withoutFlag.syncRemote.reset();
    EXPECT_TRUE(runTask(dao().replaceDocumentRow(withoutFlag)));
    // A replace rewrites every column; the flag not given goes back to its default.
    EXPECT_EQ(runTask(dao().selectDocumentRowById("a")), (DocumentEntity{"a", "3", "{}", "renamed", 0}));

    EXPECT_EQ(runTask(dao().deleteDocumentRow(DocumentEntity{"nope", "", "", "", 0})), 0);
    // The id alone picks the row: version, doc and name are empty here and differ from the stored
    // ones, yet one row goes.
    EXPECT_EQ(runTask(dao().deleteDocumentRow(DocumentEntity{"a", "", "", "", 0})), 1);
    EXPECT_EQ(rowCount(), 0);
    // The replace and the delete that matched no row are not announced, so two of the four calls
    // leave a mark.
    EXPECT_EQ(seen_, (std::vector<TableUpdateKind>{TableUpdateKind::update, TableUpdateKind::delete_}));
}

TEST_F(DatabaseDocumentTable, SyncAndLatestQueries)
{
    EXPECT_EQ(runTask(dao().selectLatestDocumentRow()), std::nullopt);
    // The greatest id, "c", is neither first nor last written. Ids compare as text, so "10" sorts
    // before "a".
    const DocumentEntity rows[] = {
        {"b", "1", "{}", "B", 0},
        {"c", "1", "{}", "C", 1},
        {"a", "1", "{}", "A", 0},
        {"10", "1", "{}", "ten", 1},
    };
    for (const auto& r : rows)
        runTask(dao().upsertDocumentRow(r));
    EXPECT_EQ(runTask(dao().selectLatestDocumentRow()), rows[1]) << "greatest id";
    // The list comparison includes order: "c" comes before "10", as they were written and not as
    // their ids sort.
    EXPECT_EQ(runTask(dao().selectRowsToSync()), (QList<DocumentEntity>{rows[1], rows[3]}));

    for (const auto& r : rows)
        runTask(dao().replaceDocumentRow(r.copyWith(std::nullopt, 0)));
    EXPECT_TRUE(runTask(dao().selectRowsToSync()).isEmpty());
}

// Each call that takes an id gets its own copy and leaves the caller's as it
// was: the caller's two holders of one text still share it afterwards. A call
// that let go of a reference it never took would free the text under a holder
// (the view list's entry, the editor's open view) while it is still in use.
TEST_F(DatabaseDocumentTable, CallsLeaveTheCallersIdAsItWas)
{
    using Call = std::function<QCoro::Task<>(DocumentEntityDao, QString)>;
    // The lambdas take the id by value, so each coroutine frame holds its own reference until its
    // task ends. They capture nothing, so the frame depends on no lambda object.
    const struct {
        const char* what;
        Call call;
    } cases[] = {
        {"select", [](DocumentEntityDao d, QString id) -> QCoro::Task<> { co_await d.selectDocumentRowById(id); }},
        {"has", [](DocumentEntityDao d, QString id) -> QCoro::Task<> { co_await d.hasDocumentRow(id); }},
        {"next version",
         [](DocumentEntityDao d, QString id) -> QCoro::Task<> {
             co_await d.upsertNextVersion(id, QStringLiteral("{}"), QStringLiteral("n"), QStringLiteral("1"), true);
         }},
        {"clear sync flag",
         [](DocumentEntityDao d, QString id) -> QCoro::Task<> { co_await d.clearSyncFlagIfVersion(id, QStringLiteral("2")); }},
        {"remove", [](DocumentEntityDao d, QString id) -> QCoro::Task<> { co_await d.removeDocument(id); }},
        {"reopen", [](DocumentEntityDao d, QString id) -> QCoro::Task<> { co_await d.reopenDocument(id); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Text of its own on the heap, held twice, as a view's id is.
        const QString id = QString::number(4242);
        // Copying a QString shares its text and raises the reference count, so id and holder now
        // count two.
        const QString holder = id;
        // Writes the row again for each case, since an earlier one may have changed or removed it.
        runTask(dao().upsertDocumentRow(DocumentEntity{id, "1", "{}", "n", 1}));
        // If the text were not shared at this point, the same check after the call would prove
        // nothing.
        ASSERT_FALSE(holder.isDetached());
        runTask(c.call(dao(), id));
        const bool stillShared = !holder.isDetached();
        EXPECT_TRUE(stillShared) << "the call let go of a reference to the caller's id";
        if (!stillShared)
            new QString(holder); // the reference it took: the two holders then free the text once
        EXPECT_EQ(holder, "4242");
    }
}

TEST_F(DatabaseDocumentTable, RefusedRowsWriteNothing)
{
    // The id is 51 characters long and everything else in the row is valid, so the length alone
    // causes the refusal.
    const QString longId(51, QLatin1Char('x'));
    EXPECT_THROW(runTask(dao().upsertDocumentRow(DocumentEntity{longId, "1", "{}", "n", 1})), DatabaseError);
    // Only doc is missing. Both the upsert and the replace must refuse it, and the delete below is
    // refused for having no id.
    DocumentEntityColumns noDoc;
    noDoc.id = "a";
    noDoc.version = "1";
    noDoc.name = "n";
    EXPECT_THROW(runTask(dao().upsertDocumentRow(noDoc)), DatabaseError);
    EXPECT_THROW(runTask(dao().replaceDocumentRow(noDoc)), DatabaseError);
    EXPECT_THROW(runTask(dao().deleteDocumentRow(DocumentEntityColumns{})), DatabaseError);
    EXPECT_EQ(rowCount(), 0);
    EXPECT_TRUE(seen_.empty());
}

TEST_F(DatabaseDocumentTable, ValuesNeverBecomeSql)
{
    // The id would end a quoted literal and drop the table if it were pasted into a statement. The
    // other texts add both kinds of quotes, line feeds and non-ASCII characters, which must come
    // back unchanged.
    const DocumentEntity tricky{"a'); DROP TABLE \"DocumentEntity\"; --", "1",
        "{\"text\":\"it's \\\"quoted\\\"\\n第二行\"}\n", "名字 ' \" ; --", 1};
    runTask(dao().upsertDocumentRow(tricky));
    EXPECT_EQ(runTask(dao().selectDocumentRowById(tricky.id)), tricky);
    // Pasted into the query, this condition would hold for every row and return the one above; as
    // a bound value it matches no id.
    EXPECT_EQ(runTask(dao().selectDocumentRowById("a' OR '1'='1")), std::nullopt);
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(DatabaseDocumentTable, RowReaderNeedsEveryColumn)
{
    onConnection([&](SqliteConnection& c) {
        // Selecting constants gives the reader a row of any shape without touching the table. The
        // prefix "d" and a dot come before each column name.
        auto prefixed = c.prepare(
            "SELECT 'i' AS \"d.id\", '1' AS \"d.version\", '{}' AS \"d.doc\", 'n' AS \"d.name\", 1 AS \"d.sync_remote\"");
        ASSERT_TRUE(prefixed.step());
        EXPECT_EQ(mapDocumentEntityRow(prefixed, "d"), (DocumentEntity{"i", "1", "{}", "n", 1}));
        EXPECT_THROW(mapDocumentEntityRow(prefixed), DatabaseError) << "unprefixed names are not there";

        auto withNull = c.prepare(
            "SELECT 'i' AS id, '1' AS version, NULL AS doc, 'n' AS name, 0 AS sync_remote");
        ASSERT_TRUE(withNull.step());
        // EXPECT_THROW would check only the type of the exception; catching it by hand lets the
        // test read the message, which must name the column.
        try {
            mapDocumentEntityRow(withNull);
            ADD_FAILURE() << "NULL doc accepted";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().contains("\"doc\" is NULL")) << e.what();
        }
    });
}

} // namespace
} // namespace mofan
