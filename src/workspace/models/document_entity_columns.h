#pragma once
// The column values of a document row as they go into a write. A column left
// empty is not written; "sync_remote" then takes its default 0 on insert.
#include "workspace/models/document_entity.h"

#include <QString>

#include <optional>

namespace mofan {

class SqliteStatement;

struct DocumentEntityColumns {
    std::optional<QString> id;
    std::optional<QString> version;
    std::optional<QString> doc;
    std::optional<QString> name;
    std::optional<qint64> syncRemote;

    DocumentEntityColumns() = default;
    // Every column of a full row.
    DocumentEntityColumns(const DocumentEntity& row) // NOLINT: a row is always usable as its columns
        : id(row.id), version(row.version), doc(row.doc), name(row.name), syncRemote(row.syncRemote)
    {
    }
};

inline DocumentEntityColumns documentEntityToColumns(const DocumentEntity& row)
{
    return DocumentEntityColumns(row);
}

// Checks a row before it is written: an "id" that is given must be 1 to 50
// characters; an insert needs "id", "version", "doc" and "name".
// Throws DatabaseError naming the offending column.
void validateDocumentRow(const DocumentEntityColumns& row, bool inserting);

// Reads the current result row of `statement`; with a prefix each column is
// looked up as "<prefix>.<column>". A missing or NULL column throws DatabaseError.
DocumentEntity mapDocumentEntityRow(const SqliteStatement& statement, const QString& prefix = QString());

} // namespace mofan
