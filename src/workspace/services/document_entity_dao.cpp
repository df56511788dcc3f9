/*
 * Runs the SQL of the local document table and decides which saves may still reach it. The public
 * methods pack their statements into a job, wait for it through onTable and read the outcome from
 * shared pointers the job filled. A save through upsertNextVersion moves the version on and sets
 * sync_remote to 1; selectRowsToSync finds such rows, and clearSyncFlagIfVersion resets the flag
 * after the upload. The ids of removed documents sit in a key set kept by the database, not by
 * this object, so separate access objects share it.
 */
#include "workspace/services/document_entity_dao.h"

#include "core/database/app_database.h"
#include "core/database/database_error.h"
#include "core/database/sqlite_connection.h"
#include "core/database/sqlite_statement.h"
#include "core/database/sqlite_transaction.h"
#include "workspace/models/document_versions.h"

#include <memory>

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace mofan {

namespace {

// The ids of documents removed while the database is open.
constexpr char kRemovedDocumentIds[] = "DocumentEntity.removed";

// Column name and value of each given column except "id", in table order.
struct DocumentColumnValue {
    // Points to a string literal. The name is pasted into the SQL text, so it has to stay a fixed
    // column name and must not come from data.
    const char* column;
    std::variant<QString, qint64> value;
};

// Fields that are not set are left out, so an update does not touch their columns and an insert
// uses the column's default, which only sync_remote has. With just doc and syncRemote set, the
// result is "doc" followed by "sync_remote".
std::vector<DocumentColumnValue> documentValueColumns(const DocumentEntityColumns& row)
{
    std::vector<DocumentColumnValue> out;
    if (row.version)
        out.push_back({"version", *row.version});
    if (row.doc)
        out.push_back({"doc", *row.doc});
    if (row.name)
        out.push_back({"name", *row.name});
    if (row.syncRemote)
        out.push_back({"sync_remote", *row.syncRemote});
    return out;
}

// Visiting picks the bind overload for the type actually held, text or integer.
void bindDocumentValue(SqliteStatement& statement, int index, const std::variant<QString, qint64>& value)
{
    std::visit([&](const auto& v) { statement.bind(index, v); }, value);
}

// The reference points into `row` and lasts no longer than it; deleteDocumentRow copies the id at
// once into deleteRowOf's by-value parameter.
const QString& requireDocumentId(const DocumentEntityColumns& row)
{
    if (!row.id)
        throw DatabaseError(QStringLiteral("Invalid data for DocumentEntity: \"id\" is required"));
    return *row.id;
}

} // namespace

QCoro::Task<> DocumentEntityDao::onTable(std::function<void(SqliteConnection&)> work)
{
    // The job captures the database and the work but not `this`, so the database's thread does not
    // touch an access object that may live on a caller's stack.
    AppDatabase* database = &database_;
    AppDatabase::Job job = [database, work = std::move(work)](SqliteConnection& db) {
        database->ensureTable(QString::fromLatin1(kTableName), kCreateTableSql);
        work(db);
    };
    co_await database->run(std::move(job));
}

QCoro::Task<std::optional<DocumentEntity>> DocumentEntityDao::selectDocumentRowById(QString id)
{
    // The job and this coroutine both own the result, so the job still has a place to write should
    // the coroutine be destroyed while waiting.
    auto found = std::make_shared<std::optional<DocumentEntity>>();
    // Kept as a named variable, as in the other methods; reopenDocument tells what goes wrong with
    // a lambda written inside the awaited call.
    auto work = [found, id](SqliteConnection& db) {
        auto statement = db.prepare("SELECT * FROM \"DocumentEntity\" WHERE \"id\" = ?1");
        statement.bind(1, id);
        if (statement.step())
            *found = mapDocumentEntityRow(statement);
    };
    co_await onTable(std::move(work));
    co_return std::optional<DocumentEntity>(*found);
}

namespace {

// Inside a transaction: updates the row `existing` or inserts one.
qint64 writeDocumentColumns(SqliteConnection& db, const QString& id, const std::vector<DocumentColumnValue>& values,
                            std::optional<qint64> existing)
{
    // `existing` is the rowid that the caller found in the same transaction. An UPDATE keeps that
    // rowid and the columns not given, whereas an INSERT OR REPLACE would delete the row and build
    // a new one.
    if (existing) {
        // For version and doc the text becomes UPDATE "DocumentEntity" SET "version" = ?, "doc" =
        // ? WHERE rowid = ?. `values` must not be empty, as SET needs at least one column.
        std::string sql = "UPDATE \"DocumentEntity\" SET ";
        for (std::size_t i = 0; i < values.size(); ++i)
            sql += (i ? ", \"" : "\"") + std::string(values[i].column) + "\" = ?";
        sql += " WHERE rowid = ?";
        auto update = db.prepare(sql);
        // Plain ? placeholders count from 1, left to right. The values come first and the rowid
        // takes the next index, which is 3 after two values.
        int index = 1;
        for (const auto& v : values)
            bindDocumentValue(update, index++, v.value);
        update.bind(index, *existing);
        update.run();
        return *existing;
    }
    // Both lists start with the id and grow together, so each column keeps its placeholder at the
    // same position.
    std::string columns = "\"id\"";
    std::string params = "?";
    for (const auto& v : values) {
        columns += ", \"" + std::string(v.column) + "\"";
        params += ", ?";
    }
    auto insert = db.prepare("INSERT INTO \"DocumentEntity\" (" + columns + ") VALUES (" + params + ")");
    insert.bind(1, id);
    // Index 1 belongs to the id bound above, so the values start at 2.
    int index = 2;
    for (const auto& v : values)
        bindDocumentValue(insert, index++, v.value);
    insert.run();
    return db.lastInsertRowId();
}

} // namespace

QCoro::Task<qint64> DocumentEntityDao::upsertDocumentRow(DocumentEntityColumns row)
{
    // Has to come before the lambda below dereferences row.id.
    validateDocumentRow(row, true);
    // Taken before the await, so that the notification after it does not read a member of an
    // access object that may be gone by then.
    AppDatabase& database = database_;
    auto rowId = std::make_shared<qint64>(0);
    auto work = [rowId, id = *row.id, values = documentValueColumns(row)](SqliteConnection& db) {
        SqliteTransaction transaction(db);
        std::optional<qint64> existing;
        {
            // The block destroys the lookup statement before the write and the commit, so no open
            // read cursor is left over them.
            auto find = db.prepare("SELECT rowid FROM \"DocumentEntity\" WHERE \"id\" = ?1");
            find.bind(1, id);
            if (find.step())
                existing = find.integer(0);
        }
        *rowId = writeDocumentColumns(db, id, values, existing);
        transaction.commit();
    };
    co_await onTable(std::move(work));
    // The kind is insert also when an existing row was updated, so watchers cannot tell the two
    // apart by it.
    database.notifyTableUpdate({QString::fromLatin1(kTableName), TableUpdateKind::insert});
    co_return qint64(*rowId);
}

QCoro::Task<DocumentEntityDao::NextVersionWrite> DocumentEntityDao::upsertNextVersion(QString id, QString doc,
                                                                                     QString name,
                                                                                     QString fallbackVersion,
                                                                                     bool keepRowName)
{
    AppDatabase& database = database_;
    auto before = std::make_shared<std::optional<DocumentEntity>>();
    auto stored = std::make_shared<bool>(false);
    AppDatabase* keys = &database_;
    auto work = [before, stored, keys, id, doc, name, fallbackVersion, keepRowName](SqliteConnection& db) {
        // Asked for before the removal, a save ran before it too; one that
        // runs after it is too late.
        if (keys->jobKeys(QString::fromLatin1(kRemovedDocumentIds)).contains(id))
            return;
        SqliteTransaction transaction(db);
        std::optional<qint64> existing;
        {
            auto find = db.prepare(
                "SELECT rowid, \"version\", \"name\", \"sync_remote\" FROM \"DocumentEntity\" WHERE \"id\" = ?1");
            find.bind(1, id);
            if (find.step()) {
                existing = find.integer(0);
                *before = DocumentEntity{id, find.text(1), QString(), find.text(2), find.integer(3)};
            }
        }
        DocumentEntityColumns row;
        row.id = id;
        // As a plain save does, a fallback that is not an integer fails also
        // beside a row; an open document's save goes by its row alone.
        const QString fromFallback = keepRowName && *before ? QString() : nextVersionText(fallbackVersion);
        // The row's version wins over the fallback: with "7" in the row and a fallback of "3", the
        // new version follows "7".
        row.version = *before ? nextVersionText((*before)->version) : fromFallback;
        row.doc = doc;
        row.name = keepRowName && *before ? (*before)->name : name;
        // selectRowsToSync looks for exactly this value.
        row.syncRemote = 1;
        validateDocumentRow(row, true);
        writeDocumentColumns(db, id, documentValueColumns(row), existing);
        // `stored` is set only after the commit. The early return for a removed id leaves it
        // false, and then no watcher is told.
        transaction.commit();
        *stored = true;
    };
    co_await onTable(std::move(work));
    NextVersionWrite write;
    write.stored = *stored;
    write.before = *before;
    if (write.stored)
        database.notifyTableUpdate({QString::fromLatin1(kTableName), TableUpdateKind::insert});
    co_return write;
}

QCoro::Task<bool> DocumentEntityDao::replaceDocumentRow(DocumentEntityColumns row)
{
    // The job dereferences version, doc, name and id without a test of its own, so the check has
    // to come first.
    validateDocumentRow(row, true);
    AppDatabase& database = database_;
    auto changed = std::make_shared<bool>(false);
    auto work = [changed, row](SqliteConnection& db) {
        // An UPDATE does not insert: without a row of this id changes() is 0, the result is false
        // and nothing is announced.
        auto update = db.prepare("UPDATE \"DocumentEntity\" SET \"version\" = ?1, \"doc\" = ?2, \"name\" = ?3, "
                                 "\"sync_remote\" = ?4 WHERE \"id\" = ?5");
        update.bind(1, *row.version).bind(2, *row.doc).bind(3, *row.name);
        // A column with a default that is not given goes back to the default.
        update.bind(4, row.syncRemote.value_or(0));
        update.bind(5, *row.id);
        update.run();
        *changed = db.changes() > 0;
    };
    co_await onTable(std::move(work));
    if (*changed)
        database.notifyTableUpdate({QString::fromLatin1(kTableName), TableUpdateKind::update});
    co_return bool(*changed);
}

QCoro::Task<qint64> DocumentEntityDao::deleteDocumentRow(DocumentEntityColumns row)
{
    // With false the id is not remembered as removed, so a later save may create the row again;
    // removeDocument passes true.
    co_return co_await deleteRowOf(requireDocumentId(row), false);
}

QCoro::Task<> DocumentEntityDao::removeDocument(QString id)
{
    co_await deleteRowOf(std::move(id), true);
}

QCoro::Task<qint64> DocumentEntityDao::deleteRowOf(QString id, bool remembered)
{
    AppDatabase& database = database_;
    auto deleted = std::make_shared<qint64>(0);
    AppDatabase* keys = &database_;
    auto work = [deleted, keys, id, remembered](SqliteConnection& db) {
        // Marked in the same job as the delete, so a save that runs later finds the mark. This
        // happens even when there is no row to delete, which covers a document whose first save is
        // still waiting in the queue.
        if (remembered)
            keys->jobKeys(QString::fromLatin1(kRemovedDocumentIds)).insert(id);
        auto remove = db.prepare("DELETE FROM \"DocumentEntity\" WHERE \"id\" = ?1");
        remove.bind(1, id);
        remove.run();
        *deleted = db.changes();
    };
    co_await onTable(std::move(work));
    if (*deleted > 0)
        database.notifyTableUpdate({QString::fromLatin1(kTableName), TableUpdateKind::delete_});
    co_return qint64(*deleted);
}

QCoro::Task<> DocumentEntityDao::reopenDocument(QString id)
{
    // The set of removed ids is touched only inside jobs. That puts this removal in order with the
    // saves and deletes, and the set needs no lock of its own.
    AppDatabase* keys = &database_;
    // Named before the await: GCC 12 destroys a lambda written inline in an
    // awaited call twice, and the caller's id then loses a reference.
    auto work = [keys, id](SqliteConnection&) { keys->jobKeys(QString::fromLatin1(kRemovedDocumentIds)).remove(id); };
    co_await onTable(std::move(work));
}

QCoro::Task<bool> DocumentEntityDao::hasDocumentRow(QString id)
{
    auto found = std::make_shared<bool>(false);
    auto work = [found, id](SqliteConnection& db) {
        auto statement = db.prepare("SELECT 1 FROM \"DocumentEntity\" WHERE \"id\" = ?1");
        statement.bind(1, id);
        *found = statement.step();
    };
    co_await onTable(std::move(work));
    co_return bool(*found);
}

QCoro::Task<QList<DocumentEntity>> DocumentEntityDao::selectRowsToSync()
{
    // The rows are copied out completely, text included, so the caller can spend time on uploads
    // with no statement open. The query sets no order.
    auto rows = std::make_shared<QList<DocumentEntity>>();
    auto work = [rows](SqliteConnection& db) {
        auto statement = db.prepare("SELECT * FROM \"DocumentEntity\" WHERE \"sync_remote\" = ?1");
        statement.bind(1, qint64{1});
        while (statement.step())
            rows->append(mapDocumentEntityRow(statement));
    };
    co_await onTable(std::move(work));
    co_return QList<DocumentEntity>(*rows);
}

QCoro::Task<bool> DocumentEntityDao::clearSyncFlagIfVersion(QString id, QString version)
{
    AppDatabase& database = database_;
    auto changed = std::make_shared<bool>(false);
    auto work = [changed, id, version](SqliteConnection& db) {
        // If version "7" was uploaded and a save has meanwhile stored "8", no row matches and the
        // flag stays 1. Asking for sync_remote = 1 keeps a row that is already cleared from
        // counting as changed, because SQLite counts matched rows even when their values stay the
        // same.
        auto update = db.prepare("UPDATE \"DocumentEntity\" SET \"sync_remote\" = 0 "
                                 "WHERE \"id\" = ?1 AND \"version\" = ?2 AND \"sync_remote\" = 1");
        update.bind(1, id).bind(2, version);
        update.run();
        *changed = db.changes() > 0;
    };
    co_await onTable(std::move(work));
    if (*changed)
        database.notifyTableUpdate({QString::fromLatin1(kTableName), TableUpdateKind::update});
    co_return bool(*changed);
}

QCoro::Task<std::optional<DocumentEntity>> DocumentEntityDao::selectLatestDocumentRow()
{
    auto found = std::make_shared<std::optional<DocumentEntity>>();
    auto work = [found](SqliteConnection& db) {
        // The order is that of the id as text, so "9" is chosen before "10"; neither the version
        // nor the time of the save plays a part.
        auto statement = db.prepare("SELECT * FROM \"DocumentEntity\" ORDER BY \"id\" DESC LIMIT 1");
        if (statement.step())
            *found = mapDocumentEntityRow(statement);
    };
    co_await onTable(std::move(work));
    co_return std::optional<DocumentEntity>(*found);
}

} // namespace mofan
