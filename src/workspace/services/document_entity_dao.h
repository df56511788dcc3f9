#pragma once
// Access object of the "DocumentEntity" table of one open database; made where
// it is used, it only holds the database. Its first use on a database creates
// the table when the file lacks it. Every write is validated first and
// announced to the database's table watchers afterwards. The statements run
// on the database's thread, in the order they were asked for.
#include "workspace/models/document_entity.h"
#include "workspace/models/document_entity_columns.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace mofan {

class AppDatabase;
class SqliteConnection;

class DocumentEntityDao {
public:
    static constexpr const char* kTableName = "DocumentEntity";
    static constexpr const char* kCreateTableSql =
        "CREATE TABLE IF NOT EXISTS \"DocumentEntity\" (\"id\" TEXT NOT NULL, \"version\" TEXT NOT NULL, "
        "\"doc\" TEXT NOT NULL, \"name\" TEXT NOT NULL, \"sync_remote\" INTEGER NOT NULL DEFAULT 0, "
        "PRIMARY KEY (\"id\"));";

    explicit DocumentEntityDao(AppDatabase& database) : database_(database) {}

    QCoro::Task<std::optional<DocumentEntity>> selectDocumentRowById(QString id);
    // Inserts, or updates the given columns of the row with the same "id". Gives the row id written.
    QCoro::Task<qint64> upsertDocumentRow(DocumentEntityColumns row);
    // What upsertNextVersion did.
    struct NextVersionWrite {
        // False for the id of a removed document: nothing was written.
        bool stored = false;
        // The row as it was before, without its doc; nothing when there was none.
        std::optional<DocumentEntity> before;
    };
    // Stores `doc` under `id` as the version after the row's (after
    // `fallbackVersion` when there is no row), flagged for the upload, in one
    // transaction that reads no text. The name is `name`, or the row's own
    // when `keepRowName` and there is a row (the open document's save, which
    // then reads no fallback). Writes nothing for a removed document. Throws
    // on a version that is not an integer.
    QCoro::Task<NextVersionWrite> upsertNextVersion(QString id, QString doc, QString name, QString fallbackVersion,
                                                    bool keepRowName);
    // Rewrites every column of the row with the same "id"; true when a row changed.
    QCoro::Task<bool> replaceDocumentRow(DocumentEntityColumns row);
    // Gives the number of rows deleted.
    QCoro::Task<qint64> deleteDocumentRow(DocumentEntityColumns row);
    // The view no longer exists: its row goes, and while the database stays
    // open no save stores it again, also one asked for before this and run
    // after it.
    QCoro::Task<> removeDocument(QString id);
    // The view is opened again (one taken off after publishing that the
    // server lists anew): saves of it are stored again.
    QCoro::Task<> reopenDocument(QString id);
    // Whether the table holds a row of `id`, read without its text.
    QCoro::Task<bool> hasDocumentRow(QString id);
    QCoro::Task<QList<DocumentEntity>> selectRowsToSync();
    // Clears the sync flag of the row only while it still holds `version`, so
    // an edit saved during an upload stays flagged; true when a row changed.
    QCoro::Task<bool> clearSyncFlagIfVersion(QString id, QString version);
    QCoro::Task<std::optional<DocumentEntity>> selectLatestDocumentRow();

private:
    // Runs `work` on the database's thread once the table is there.
    QCoro::Task<> onTable(std::function<void(SqliteConnection&)> work);
    // Deletes the row of `id`, in the same job marking it removed when
    // `remembered`; gives the number of rows deleted.
    QCoro::Task<qint64> deleteRowOf(QString id, bool remembered);

    AppDatabase& database_;
};

} // namespace mofan
