#pragma once
// One row of the local document table: the cached copy of a workspace view's
// document, the version it was saved at and whether it still has to be uploaded.
#include "records/json.h"
#include "records/record.h"

#include <QString>

#include <optional>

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

    // Field by field; the hash is the ordered combination of the five fields
    // with no type in it.
    friend bool operator==(const DocumentEntity& a, const DocumentEntity& b)
    {
        return a.id == b.id && a.version == b.version && a.doc == b.doc && a.name == b.name
            && a.syncRemote == b.syncRemote;
    }
    std::size_t hashCode() const;
};

// Prints "DocumentEntity(id: .., version: .., doc: .., name: .., syncRemote: 0)".
MOFAN_PRINTED(DocumentEntity, id, version, doc, name, syncRemote)

// The table's own name for its row type.
using DocumentEntityData = DocumentEntity;

} // namespace mofan
