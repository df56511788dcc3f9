/*
 * Picks the workspace and view to open from a user's profile and turns that pair into JSON. Only
 * the first workspace is considered, and its last view id is searched for among its own views.
 */
#include "shell/main_frame/workspace_setting.h"

#include "core/logging/log.h"
#include "core/user/user_info.h"
#include "records/json_read.h"

namespace mofan {

Json WorkspaceSetting::toJson() const
{
    Json j = Json::object();
    // Both keys are written in either case; an absent value becomes JSON null.
    j["workspace"] = workspace ? workspace->toJson() : Json();
    j["latestView"] = latestView ? *latestView : Json();
    return j;
}

WorkspaceSetting WorkspaceSetting::choose(const UserInfo& profile)
{
    if (!profile.userWorkspaces || profile.userWorkspaces->isEmpty())
        return {};
    const UserWorkspace& first = profile.userWorkspaces->first();
    WorkspaceSetting alone{first, std::nullopt};
    if (!first.views)
        return alone;
    const QString lastViewId = first.lastViewId.valueOr(QString());
    if (lastViewId.isEmpty() || lastViewId == u"0")
        return alone;
    for (const Json& view : *first.views) {
        // Ids come as text; a number is read the same way.
        const Json* id = findMember(view, "id");
        // With a last view id of "42", both "id": "42" and "id": 42 give the text "42" and match.
        // A missing id or one of another type gives empty text, which cannot match because
        // lastViewId is not empty here.
        const QString text = !id                ? QString()
                             : id->is_string()  ? readText(view, "id")
                             : id->is_number()  ? QString::fromStdString(id->dump())
                                                : QString();
        if (text == lastViewId)
            return {first, view};
    }
    logError(QStringLiteral("最近打开的文档不存在，ID:") + lastViewId);
    return alone;
}

} // namespace mofan
