/*
 * Reads studios and their members from JSON and writes them back. AIStudio::fromJson hands nested
 * objects to the readers for settings, members and capabilities; AIStudioMember::fromJson does the
 * same for permissions and the virtual human, and may call AIStudio::fromJson again for a nested
 * studio. That recursion goes as deep as the input nests and stops where the object is missing or
 * null. An error in a nested reader is not caught, so it ends the read of the outermost record.
 */
#include "studio/models/studio_records.h"

#include "studio/models/studio_json.h"

namespace mofan {

using namespace studio_json;

StudioSettings StudioSettings::fromJson(const Json& json)
{
    StudioSettings s;
    // These defaults repeat the initializers in the struct and must stay equal to them. A studio
    // without "settings" keeps the initializers, while one with an empty "settings" object comes
    // through here; both should end with, for example, 10 members at most.
    s.autoTaskAssignment = optionalBool(json, "auto_task_assignment").valueOr(true);
    s.enableNotifications = optionalBool(json, "enable_notifications").valueOr(true);
    s.allowMemberInvites = optionalBool(json, "allow_member_invites").valueOr(false);
    s.maxMembers = optionalInt(json, "max_members").valueOr(10);
    // The object is kept whole and its keys are not looked at, so unknown settings survive a read
    // followed by a write.
    s.customSettings = objectOrEmpty(json, "custom_settings");
    return s;
}

Json StudioSettings::toJson() const
{
    return Json{
        {"auto_task_assignment", autoTaskAssignment},
        {"enable_notifications", enableNotifications},
        {"allow_member_invites", allowMemberInvites},
        {"max_members", maxMembers},
        {"custom_settings", customSettings},
    };
}

MemberPermissions MemberPermissions::fromJson(const Json& json)
{
    // A permission that is missing or null reads as not granted, so a reply that leaves one out
    // never widens what a member may do.
    const auto flag = [&json](std::string_view key) { return optionalBool(json, key).valueOr(false); };
    MemberPermissions p;
    p.canCreateTasks = flag("can_create_tasks");
    p.canAssignTasks = flag("can_assign_tasks");
    p.canModifyTasks = flag("can_modify_tasks");
    p.canDeleteTasks = flag("can_delete_tasks");
    p.canInviteMembers = flag("can_invite_members");
    p.canManageMembers = flag("can_manage_members");
    p.canAccessSettings = flag("can_access_settings");
    p.customPermissions = textList(json, "custom_permissions");
    return p;
}

Json MemberPermissions::toJson() const
{
    return Json{
        {"can_create_tasks", canCreateTasks},
        {"can_assign_tasks", canAssignTasks},
        {"can_modify_tasks", canModifyTasks},
        {"can_delete_tasks", canDeleteTasks},
        {"can_invite_members", canInviteMembers},
        {"can_manage_members", canManageMembers},
        {"can_access_settings", canAccessSettings},
        {"custom_permissions", jsonTextList(customPermissions)},
    };
}

MemberVirtualHuman MemberVirtualHuman::fromJson(const Json& json)
{
    MemberVirtualHuman h;
    // Ids take the text form, so one sent as a number is kept as text and written back as text. A
    // missing id becomes the four letters "null", not an empty text; code that tests for a missing
    // id has to compare with that.
    h.id = textFormOrNull(json, "id");
    h.name = text(json, "name");
    h.title = text(json, "title");
    h.description = text(json, "description");
    // Avatar and animation stay null when absent, whereas the texts above become empty; toJson
    // keeps that difference by writing null for them.
    h.avatar = optionalText(json, "avatar");
    h.animation = optionalText(json, "animation");
    h.ownerId = textFormOrNull(json, "owner_id");
    // A missing date is filled with the current time and can't be told apart from a received one
    // afterwards; toJson writes it out like any other.
    h.createdAt = timeOrNow(json, "created_at");
    h.updatedAt = timeOrNow(json, "updated_at");
    return h;
}

Json MemberVirtualHuman::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"name", jsonText(name)},
        {"title", jsonText(title)},
        {"description", jsonText(description)},
        {"avatar", jsonNullableText(avatar)},
        {"animation", jsonNullableText(animation)},
        {"owner_id", jsonText(ownerId)},
        {"created_at", jsonDateTime(createdAt)},
        {"updated_at", jsonDateTime(updatedAt)},
    };
}

AIStudio AIStudio::fromJson(const Json& json)
{
    AIStudio s;
    s.id = textFormOrNull(json, "id");
    s.name = text(json, "name");
    s.description = text(json, "description");
    s.creatorId = textFormOrNull(json, "creator_id");
    // The fallback matches the initializer in the struct, so a studio read without a status equals
    // a newly made one in this field.
    s.status = readWireEnum(json, "status", kStudioStatusWire, StudioStatus::active);
    s.coverImageUrl = optionalText(json, "cover_image_url");
    s.collaborationMode = readWireEnum(json, "collaboration_mode", kCollaborationModeWire,
                                       CollaborationMode::intelligent);
    // When the object is absent, nothing is assigned and the settings keep their initial values.
    if (const Json* settings = optionalObject(json, "settings"))
        s.settings = StudioSettings::fromJson(*settings);
    s.createdAt = timeOrNow(json, "created_at");
    s.updatedAt = timeOrNow(json, "updated_at");
    // Unlike the two dates before it, this one stays null when absent, so a studio with no known
    // activity does not look active just now.
    s.lastActiveAt = optionalDateTime(json, "last_active_at");
    // recordList returns a QList, but the field is a std::vector, so the items are copied across
    // in their order.
    const QList<AIStudioMember> members = recordList(json, "members", &AIStudioMember::fromJson);
    s.members.assign(members.begin(), members.end());
    s.completedTasksCount = optionalInt(json, "completed_tasks_count").valueOr(0);
    s.systemCapabilityEnables = recordList(json, "system_capability_enables", &StudioSystemCapability::fromJson);
    return s;
}

Json AIStudio::toJson() const
{
    // Each member writes its own nested studio too, if it holds one, so the output can repeat
    // studio data at several levels.
    Json memberList = Json::array();
    for (const AIStudioMember& member : members)
        memberList.push_back(member.toJson());
    // Since the enabled system capabilities are not written, reading this output back gives an
    // empty list for them. A copy made through JSON therefore does not equal its source when that
    // list had items.
    return Json{
        {"id", jsonText(id)},
        {"name", jsonText(name)},
        {"description", jsonText(description)},
        {"creator_id", jsonText(creatorId)},
        {"status", wireJson(kStudioStatusWire, status)},
        {"cover_image_url", jsonNullableText(coverImageUrl)},
        {"collaboration_mode", wireJson(kCollaborationModeWire, collaborationMode)},
        {"settings", settings.toJson()},
        {"created_at", jsonDateTime(createdAt)},
        {"updated_at", jsonDateTime(updatedAt)},
        {"last_active_at", jsonNullable(lastActiveAt)},
        {"members", std::move(memberList)},
        {"completed_tasks_count", completedTasksCount},
    };
}

AIStudioMember AIStudioMember::fromJson(const Json& json)
{
    AIStudioMember m;
    m.id = textFormOrNull(json, "id");
    m.virtualHumanId = textFormOrNull(json, "virtual_human_id");
    m.studioId = textFormOrNull(json, "studio_id");
    m.nickname = optionalText(json, "nickname");
    m.customRole = optionalText(json, "custom_role");
    m.status = readWireEnum(json, "status", kMemberStatusWire, AIStudioMemberStatus::offline);
    // Without this object every flag stays false and the custom list empty.
    if (const Json* permissions = optionalObject(json, "permissions"))
        m.permissions = MemberPermissions::fromJson(*permissions);
    m.studioConfig = objectOrEmpty(json, "studio_config");
    m.joinedAt = timeOrNow(json, "joined_at");
    // For a member a missing last activity becomes the current time, while for a studio it stays
    // null.
    m.lastActiveAt = timeOrNow(json, "last_active_at");
    // The counts are looked up only inside this nested object.
    // {"capability_stats":{"total_capabilities":5}} gives 5 in total and 0 mounted; without the
    // object both stay 0.
    if (const Json* stats = optionalObject(json, "capability_stats")) {
        m.totalCapabilities = optionalInt(*stats, "total_capabilities").valueOr(0);
        m.mountedCapabilities = optionalInt(*stats, "mounted_capabilities").valueOr(0);
    }
    if (const Json* human = optionalObject(json, "virtual_human"))
        m.virtualHuman = MemberVirtualHuman::fromJson(*human);
    // A null here is what ends the recursion between studio and member.
    if (const Json* studio = optionalObject(json, "studio"))
        m.studio = AIStudio::fromJson(*studio);
    return m;
}

Json AIStudioMember::toJson() const
{
    // Absent values go out as explicit nulls, so the set of keys is the same for each member. The
    // empty Json() in the last two entries is that null, and the readers take it as missing.
    return Json{
        {"id", jsonText(id)},
        {"virtual_human_id", jsonText(virtualHumanId)},
        {"studio_id", jsonText(studioId)},
        {"nickname", jsonNullableText(nickname)},
        {"custom_role", jsonNullableText(customRole)},
        {"status", wireJson(kMemberStatusWire, status)},
        {"permissions", permissions.toJson()},
        {"studio_config", studioConfig},
        {"joined_at", jsonDateTime(joinedAt)},
        {"last_active_at", jsonDateTime(lastActiveAt)},
        {"capability_stats",
         Json{{"total_capabilities", totalCapabilities}, {"mounted_capabilities", mountedCapabilities}}},
        {"virtual_human", virtualHuman ? virtualHuman->toJson() : Json()},
        {"studio", studio ? studio->toJson() : Json()},
    };
}

} // namespace mofan
