/*
 * Copies, serializes, prints and hashes a document row. None of these functions changes the row,
 * and both stream operators go through toString, so a change to that text shows in either output.
 * JSON spells the last key sync_remote, while the text form writes syncRemote.
 */
#include "core/database/document_entity.h"

#include <QDebug>
#include <QHashFunctions>

#include <ostream>

namespace mofan {

// An absent argument keeps the current value; a present one is taken even when empty, so
// copyWith(QString()) clears doc.
DocumentEntity DocumentEntity::copyWith(
    std::optional<QString> newDoc, std::optional<qint64> newSyncRemote, std::optional<QString> newName) const
{
    DocumentEntity copy = *this;
    if (newDoc)
        copy.doc = std::move(*newDoc);
    if (newSyncRemote)
        copy.syncRemote = *newSyncRemote;
    if (newName)
        copy.name = std::move(*newName);
    return copy;
}

Json DocumentEntity::toJson() const
{
    Json json = Json::object();
    json["id"] = id.toStdString();
    json["version"] = version.toStdString();
    json["doc"] = doc.toStdString();
    json["name"] = name.toStdString();
    json["sync_remote"] = syncRemote;
    return json;
}

QString DocumentEntity::toString() const
{
    QString out;
    out.reserve(64 + id.size() + version.size() + doc.size() + name.size());
    out += QStringLiteral("DocumentEntity(");
    out += QStringLiteral("id: ") + id + QStringLiteral(", ");
    out += QStringLiteral("version: ") + version + QStringLiteral(", ");
    out += QStringLiteral("doc: ") + doc + QStringLiteral(", ");
    out += QStringLiteral("name: ") + name + QStringLiteral(", ");
    out += QStringLiteral("syncRemote: ") + QString::number(syncRemote);
    out += QLatin1Char(')');
    return out;
}

// Covers the same five fields as operator==, so equal rows hash alike; a field hashed here but not
// compared there would break that.
size_t qHash(const DocumentEntity& row, size_t seed) noexcept
{
    return qHashMulti(seed, row.id, row.version, row.doc, row.name, row.syncRemote);
}

std::ostream& operator<<(std::ostream& out, const DocumentEntity& row)
{
    return out << row.toString().toStdString();
}

QDebug operator<<(QDebug out, const DocumentEntity& row)
{
    // Puts the caller's quoting and spacing back after noquote.
    QDebugStateSaver saver(out);
    out.noquote() << row.toString();
    return out;
}

} // namespace mofan
