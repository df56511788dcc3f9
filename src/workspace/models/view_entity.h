#pragma once
// One document of a workspace as the server lists it: an article or a video
// post. A change is always a copy with some fields replaced.
#include "workspace/models/view_media.h"

#include "records/json.h"
#include "records/maybe.h"
#include "records/record.h"
#include "workspace/models/document_entity.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace mofan {

struct ViewEntity {
    QString id;
    QString userWorkspaceID;
    QString version;
    QString name;
    // "created_at_format" as the server formatted it.
    QString createTime;
    // "article" or "video".
    QString viewType;
    std::int64_t coverType = 0;
    Nullable<QList<ViewMedia>> viewMedia;
    QString status;
    // The client's selection mark.
    Nullable<bool> isSelected;
    // The document's stored JSON text {"document": ...}.
    Nullable<QString> content;

    // Throws JsonReadError naming the key when a required key is missing or a
    // key holds another kind; "cover_type" may be any number and keeps its
    // integer part.
    static ViewEntity fromJson(const Json& json);
    // All eleven keys in this order, absent values as null.
    Json toJson() const;

    // The local table's row for this view's document text `doc`: the view's
    // id, version and name.
    DocumentEntity documentRow(QString doc, qint64 syncRemote) const;
};
MOFAN_RECORD(ViewEntity, id, userWorkspaceID, version, name, createTime, viewType, coverType, viewMedia, status,
             isSelected, content)

} // namespace mofan
