#pragma once
// One row of the local document table: the cached copy of a workspace view's
// document, the version it was saved at and whether it still has to be uploaded.
#include "records/json.h"

#include <QString>

#include <iosfwd>
#include <optional>

class QDebug;

namespace mofan {

struct DocumentEntity {
    QString id;
    QString version;
    QString doc;
    QString name;
    qint64 syncRemote = 0;

    // id and version are kept; the others are replaced when given.
    DocumentEntity copyWith(std::optional<QString> doc = std::nullopt, std::optional<qint64> syncRemote = std::nullopt,
        std::optional<QString> name = std::nullopt) const;

    // {"id", "version", "doc", "name", "sync_remote"}
    Json toJson() const;

    // "DocumentEntity(id: .., version: .., doc: .., name: .., syncRemote: 0)"
    QString toString() const;

    friend bool operator==(const DocumentEntity& a, const DocumentEntity& b)
    {
        return a.id == b.id && a.version == b.version && a.doc == b.doc && a.name == b.name
            && a.syncRemote == b.syncRemote;
    }
};

// The table's own name for its row type.
using DocumentEntityData = DocumentEntity;

// Ordered over the five fields; the type itself takes no part.
size_t qHash(const DocumentEntity& row, size_t seed = 0) noexcept;

std::ostream& operator<<(std::ostream& out, const DocumentEntity& row);
QDebug operator<<(QDebug out, const DocumentEntity& row);

} // namespace mofan

template <>
struct std::hash<mofan::DocumentEntity> {
    size_t operator()(const mofan::DocumentEntity& row) const noexcept { return mofan::qHash(row); }
};
