#include "workspace/services/document_entity_dao.h"

#include "core/database/app_database.h"
#include "core/database/database_error.h"
#include "core/database/sqlite_connection.h"
#include "core/database/sqlite_statement.h"
#include "core/database/sqlite_transaction.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace mofan {

namespace {

// Column name and value of each given column except "id", in table order.
struct DocumentColumnValue {
    const char* column;
    std::variant<QString, qint64> value;
};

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

void bindDocumentValue(SqliteStatement& statement, int index, const std::variant<QString, qint64>& value)
{
    std::visit([&](const auto& v) { statement.bind(index, v); }, value);
}

const QString& requireDocumentId(const DocumentEntityColumns& row)
{
    if (!row.id)
        throw DatabaseError(QStringLiteral("Invalid data for DocumentEntity: \"id\" is required"));
    return *row.id;
}

} // namespace

SqliteConnection& DocumentEntityDao::connection()
{
    database_.ensureTable(QString::fromLatin1(kTableName), kCreateTableSql);
    return database_.connection();
}

QCoro::Task<std::optional<DocumentEntity>> DocumentEntityDao::selectDocumentRowById(QString id)
{
    auto statement = connection().prepare("SELECT * FROM \"DocumentEntity\" WHERE \"id\" = ?1");
    statement.bind(1, id);
    if (!statement.step())
        co_return std::nullopt;
    co_return mapDocumentEntityRow(statement);
}

QCoro::Task<qint64> DocumentEntityDao::upsertDocumentRow(DocumentEntityColumns row)
{
    validateDocumentRow(row, true);
    auto& db = connection();
    const auto values = documentValueColumns(row);
    qint64 rowId = 0;
    {
        SqliteTransaction transaction(db);
        std::optional<qint64> existing;
        {
            auto find = db.prepare("SELECT rowid FROM \"DocumentEntity\" WHERE \"id\" = ?1");
            find.bind(1, *row.id);
            if (find.step())
                existing = find.integer(0);
        }
        if (existing) {
            std::string sql = "UPDATE \"DocumentEntity\" SET ";
            for (std::size_t i = 0; i < values.size(); ++i)
                sql += (i ? ", \"" : "\"") + std::string(values[i].column) + "\" = ?";
            sql += " WHERE rowid = ?";
            auto update = db.prepare(sql);
            int index = 1;
            for (const auto& v : values)
                bindDocumentValue(update, index++, v.value);
            update.bind(index, *existing);
            update.run();
            rowId = *existing;
        } else {
            std::string columns = "\"id\"";
            std::string params = "?";
            for (const auto& v : values) {
                columns += ", \"" + std::string(v.column) + "\"";
                params += ", ?";
            }
            auto insert = db.prepare("INSERT INTO \"DocumentEntity\" (" + columns + ") VALUES (" + params + ")");
            insert.bind(1, *row.id);
            int index = 2;
            for (const auto& v : values)
                bindDocumentValue(insert, index++, v.value);
            insert.run();
            rowId = db.lastInsertRowId();
        }
        transaction.commit();
    }
    database_.notifyTableUpdate({QString::fromLatin1(kTableName), TableUpdateKind::insert});
    co_return rowId;
}

QCoro::Task<bool> DocumentEntityDao::replaceDocumentRow(DocumentEntityColumns row)
{
    validateDocumentRow(row, true);
    auto& db = connection();
    auto update = db.prepare("UPDATE \"DocumentEntity\" SET \"version\" = ?1, \"doc\" = ?2, \"name\" = ?3, "
                             "\"sync_remote\" = ?4 WHERE \"id\" = ?5");
    update.bind(1, *row.version).bind(2, *row.doc).bind(3, *row.name);
    // A column with a default that is not given goes back to the default.
    update.bind(4, row.syncRemote.value_or(0));
    update.bind(5, *row.id);
    update.run();
    const bool changed = db.changes() > 0;
    if (changed)
        database_.notifyTableUpdate({QString::fromLatin1(kTableName), TableUpdateKind::update});
    co_return changed;
}

QCoro::Task<qint64> DocumentEntityDao::deleteDocumentRow(DocumentEntityColumns row)
{
    const QString& id = requireDocumentId(row);
    auto& db = connection();
    auto remove = db.prepare("DELETE FROM \"DocumentEntity\" WHERE \"id\" = ?1");
    remove.bind(1, id);
    remove.run();
    const qint64 deleted = db.changes();
    if (deleted > 0)
        database_.notifyTableUpdate({QString::fromLatin1(kTableName), TableUpdateKind::delete_});
    co_return deleted;
}

QCoro::Task<QList<DocumentEntity>> DocumentEntityDao::selectRowsToSync()
{
    auto statement = connection().prepare("SELECT * FROM \"DocumentEntity\" WHERE \"sync_remote\" = ?1");
    statement.bind(1, qint64{1});
    QList<DocumentEntity> rows;
    while (statement.step())
        rows.append(mapDocumentEntityRow(statement));
    co_return rows;
}

QCoro::Task<bool> DocumentEntityDao::clearSyncFlagIfVersion(QString id, QString version)
{
    auto& db = connection();
    auto update = db.prepare("UPDATE \"DocumentEntity\" SET \"sync_remote\" = 0 "
                             "WHERE \"id\" = ?1 AND \"version\" = ?2 AND \"sync_remote\" = 1");
    update.bind(1, id).bind(2, version);
    update.run();
    const bool changed = db.changes() > 0;
    if (changed)
        database_.notifyTableUpdate({QString::fromLatin1(kTableName), TableUpdateKind::update});
    co_return changed;
}

QCoro::Task<std::optional<DocumentEntity>> DocumentEntityDao::selectLatestDocumentRow()
{
    auto statement = connection().prepare("SELECT * FROM \"DocumentEntity\" ORDER BY \"id\" DESC LIMIT 1");
    if (!statement.step())
        co_return std::nullopt;
    co_return mapDocumentEntityRow(statement);
}

} // namespace mofan
