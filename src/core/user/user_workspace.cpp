/*
 * Converts one workspace between JSON and its struct, checking only that each view is an object
 * and passing the views through otherwise unread.
 */
#include "core/user/user_workspace.h"

#include "records/json_read.h"

namespace mofan {

UserWorkspace UserWorkspace::fromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("user_workspaces", "holds an element that is not an object");
    // The values fill the members in their declaration order, so this list must follow the struct;
    // the empty braces leave views absent until the block below fills it.
    UserWorkspace workspace{
        requireText(json, "id"),
        requireText(json, "name"),
        requireText(json, "uuid"),
        optionalText(json, "last_view_id"),
        {},
        optionalBool(json, "opened"),
    };
    if (const Json* viewList = optionalList(json, "views")) {
        QList<Json> views;
        for (const Json& view : *viewList) {
            if (!view.is_object())
                throw JsonReadError("views", "holds an element that is not an object");
            views.append(view);
        }
        workspace.views = std::move(views);
    }
    return workspace;
}

Json UserWorkspace::toJson() const
{
    Json viewsJson = nullptr;
    // Absent views are written as null and an empty list as [].
    if (views) {
        viewsJson = Json::array();
        for (const Json& view : *views)
            viewsJson.push_back(view);
    }
    return Json{
        {"id", jsonText(id)},
        {"name", jsonText(name)},
        {"uuid", jsonText(uuid)},
        {"last_view_id", jsonNullableText(lastViewId)},
        {"views", viewsJson},
        {"opened", jsonNullable(opened)},
    };
}

} // namespace mofan
