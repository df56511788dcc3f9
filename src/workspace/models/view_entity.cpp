/*
 * Translates a listed view between the server's JSON object and the ViewEntity record, and derives
 * the local document row from it. Reading and writing use the same eleven keys, and nested media
 * go through ViewMedia's own pair of functions. An unset media list and an empty one stay distinct
 * when written.
 */
#include "workspace/models/view_entity.h"

#include "records/json_read.h"

namespace mofan {

ViewEntity ViewEntity::fromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("view", "is not an object");
    // The initializers follow the struct's field order, so a new field has to be added at the same
    // place here. The empty braces leave viewMedia unset until the list is read below.
    ViewEntity view{
        requireText(json, "id"),
        requireText(json, "user_workspace_id"),
        requireText(json, "version"),
        requireText(json, "name"),
        requireText(json, "created_at_format"),
        requireText(json, "view_type"),
        requireWholeNumber(json, "cover_type"),
        {},
        requireText(json, "status"),
        optionalBool(json, "isSelected"),
        optionalText(json, "content"),
    };
    if (const Json* media = optionalList(json, "view_media")) {
        QList<ViewMedia> items;
        items.reserve(static_cast<qsizetype>(media->size()));
        for (const Json& item : *media)
            items.append(ViewMedia::fromJson(item));
        view.viewMedia = std::move(items);
    }
    return view;
}

Json ViewEntity::toJson() const
{
    // Stays null when viewMedia is unset; a list that is set but empty is written as [].
    Json media = nullptr;
    if (viewMedia) {
        media = Json::array();
        for (const ViewMedia& item : *viewMedia)
            media.push_back(item.toJson());
    }
    return Json{
        {"id", jsonText(id)},
        {"user_workspace_id", jsonText(userWorkspaceID)},
        {"version", jsonText(version)},
        {"name", jsonText(name)},
        {"created_at_format", jsonText(createTime)},
        {"view_type", jsonText(viewType)},
        {"cover_type", coverType},
        {"view_media", std::move(media)},
        {"status", jsonText(status)},
        {"isSelected", jsonNullable(isSelected)},
        {"content", jsonNullableText(content)},
    };
}

DocumentEntity ViewEntity::documentRow(QString doc, qint64 syncRemote) const
{
    DocumentEntity row;
    row.id = id;
    row.version = version;
    row.doc = std::move(doc);
    row.name = name;
    // 1 makes the row one that DocumentEntityDao::selectRowsToSync picks up for the upload.
    row.syncRemote = syncRemote;
    return row;
}

} // namespace mofan
