/*
 * Guards document rows on their way into and out of the database. The check before a write gathers
 * every problem and throws once; reading a result row throws at the first column that is missing
 * or NULL. Both report through DatabaseError.
 */
#include "workspace/models/document_entity_columns.h"

#include "core/database/database_error.h"
#include "core/database/sqlite_statement.h"

#include <QStringList>

namespace mofan {

namespace {

constexpr qsizetype kMaxIdLength = 50;

int requireDocumentColumn(const SqliteStatement& statement, const QString& prefix, const char* column)
{
    // Prefix "d" and column "id" look up "d.id"; an empty prefix looks up plain "id".
    const QString name = prefix.isEmpty() ? QString::fromLatin1(column) : prefix + QLatin1Char('.') + QLatin1String(column);
    const int index = statement.columnIndex(name);
    if (index < 0)
        throw DatabaseError(QStringLiteral("DocumentEntity: column \"%1\" is missing from the result").arg(name));
    if (statement.isNull(index))
        throw DatabaseError(QStringLiteral("DocumentEntity: column \"%1\" is NULL").arg(name));
    return index;
}

} // namespace

void validateDocumentRow(const DocumentEntityColumns& row, bool inserting)
{
    QStringList problems;
    // An absent id passes here, since an update may leave it out. The length counts UTF-16 units:
    // 50 passes, 51 does not.
    if (row.id && (row.id->size() < 1 || row.id->size() > kMaxIdLength)) {
        problems << QStringLiteral("\"id\" must be 1 to %1 characters long, got %2")
                        .arg(kMaxIdLength)
                        .arg(row.id->size());
    }
    // "sync_remote" is not in the list because an insert can leave it to its default.
    if (inserting) {
        const std::pair<const char*, bool> required[] = {
            {"id", row.id.has_value()},
            {"version", row.version.has_value()},
            {"doc", row.doc.has_value()},
            {"name", row.name.has_value()},
        };
        for (const auto& [column, present] : required) {
            if (!present)
                problems << QStringLiteral("\"%1\" is required").arg(QLatin1String(column));
        }
    }
    // An insert with nothing set reports four missing columns in one message, joined by "; ".
    if (!problems.isEmpty())
        throw DatabaseError(QStringLiteral("Invalid data for DocumentEntity: ") + problems.join(QStringLiteral("; ")));
}

DocumentEntity mapDocumentEntityRow(const SqliteStatement& statement, const QString& prefix)
{
    DocumentEntity row;
    row.id = statement.text(requireDocumentColumn(statement, prefix, "id"));
    row.version = statement.text(requireDocumentColumn(statement, prefix, "version"));
    row.doc = statement.text(requireDocumentColumn(statement, prefix, "doc"));
    row.name = statement.text(requireDocumentColumn(statement, prefix, "name"));
    row.syncRemote = statement.integer(requireDocumentColumn(statement, prefix, "sync_remote"));
    return row;
}

} // namespace mofan
