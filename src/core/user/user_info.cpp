/*
 * Reads a user from the server's JSON and writes it back under the same nine keys. Absent values
 * stay distinct from empty ones in both directions, and the nested workspaces and storage settings
 * go through their own fromJson and toJson. Because the written token is in the clear, text made
 * from it must pass through token protection before it is stored.
 */
#include "core/user/user_info.h"

#include "records/json_read.h"

namespace mofan {

UserInfo UserInfo::fromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("user", "is not an object");
    UserInfo user;
    user.uuid = optionalText(json, "uuid");
    user.username = optionalText(json, "username");
    user.email = optionalText(json, "email");
    user.iconUrl = optionalText(json, "icon_url");
    // An empty list is kept as a present, empty list; only an absent one leaves userWorkspaces
    // unset. toJson writes the first as [] and the second as null.
    if (const Json* workspaceList = optionalList(json, "user_workspaces")) {
        QList<UserWorkspace> workspaces;
        for (const Json& workspace : *workspaceList)
            workspaces.append(UserWorkspace::fromJson(workspace));
        user.userWorkspaces = std::move(workspaces);
    }
    if (auto token = optionalText(json, "token"))
        user.token = Secret(*token);
    if (const Json* configs = optionalObject(json, "configs"))
        user.configs = StorageConfig::fromJson(*configs);
    user.totalCapacity = optionalWholeNumber(json, "total_capacity");
    user.usedCapacity = optionalWholeNumber(json, "used_capacity");
    return user;
}

Json UserInfo::toJson() const
{
    Json workspacesJson = nullptr;
    if (userWorkspaces) {
        workspacesJson = Json::array();
        for (const auto& workspace : *userWorkspaces)
            workspacesJson.push_back(workspace.toJson());
    }
    return Json{
        {"uuid", jsonNullableText(uuid)},
        {"username", jsonNullableText(username)},
        {"email", jsonNullableText(email)},
        {"icon_url", jsonNullableText(iconUrl)},
        {"user_workspaces", workspacesJson},
        {"token", token ? jsonText(token->value()) : Json(nullptr)},
        {"configs", configs ? configs->toJson() : Json(nullptr)},
        {"total_capacity", jsonNullable(totalCapacity)},
        {"used_capacity", jsonNullable(usedCapacity)},
    };
}

} // namespace mofan
