/*
 * Reads and writes one media item as a JSON object with the same eight keys. An item that fails to
 * parse throws, and ViewEntity::fromJson lets that pass, so one bad item rejects the whole view.
 */
#include "workspace/models/view_media.h"

#include "records/json_read.h"

namespace mofan {

ViewMedia ViewMedia::fromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("view_media", "holds an element that is not an object");
    // The values are matched to the fields by position. Seven of them are QStrings, so two swapped
    // lines would still compile.
    return ViewMedia{
        requireText(json, "id"),
        requireText(json, "user_workspace_id"),
        requireText(json, "uuid"),
        requireText(json, "view_id"),
        requireText(json, "media_type"),
        requireText(json, "media_url"),
        requireText(json, "description"),
        requireWholeNumber(json, "sort_order"),
    };
}

Json ViewMedia::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"user_workspace_id", jsonText(userWorkspaceID)},
        {"uuid", jsonText(uuid)},
        {"view_id", jsonText(viewID)},
        {"media_type", jsonText(mediaType)},
        {"media_url", jsonText(mediaURL)},
        {"description", jsonText(description)},
        {"sort_order", sortOrder},
    };
}

} // namespace mofan
