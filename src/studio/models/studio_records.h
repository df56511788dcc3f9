#pragma once
// A studio, its settings, its members with their permissions and the short
// summary of the virtual human behind each member. Readers throw
// JsonReadError on a member of the wrong kind or a date that is no ISO-8601
// text; missing members and nulls take the defaults. A studio holds its
// members and a member may hold its studio, so the member list is a
// std::vector (which may name a type not yet complete).
#include "studio/models/capability_records.h"
#include "studio/models/studio_enums.h"

#include "records/json.h"
#include "records/record.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace mofan {

struct StudioSettings {
    bool autoTaskAssignment = true;
    bool enableNotifications = true;
    bool allowMemberInvites = false;
    std::int64_t maxMembers = 10;
    Json customSettings = Json::object();

    static StudioSettings fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(StudioSettings, autoTaskAssignment, enableNotifications, allowMemberInvites, maxMembers, customSettings)

struct MemberPermissions {
    bool canCreateTasks = false;
    bool canAssignTasks = false;
    bool canModifyTasks = false;
    bool canDeleteTasks = false;
    bool canInviteMembers = false;
    bool canManageMembers = false;
    bool canAccessSettings = false;
    QStringList customPermissions;

    static MemberPermissions fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(MemberPermissions, canCreateTasks, canAssignTasks, canModifyTasks, canDeleteTasks, canInviteMembers,
             canManageMembers, canAccessSettings, customPermissions)

struct MemberVirtualHuman {
    QString id;
    QString name;
    QString title;
    QString description;
    Nullable<QString> avatar;
    Nullable<QString> animation;
    QString ownerId;
    QDateTime createdAt;
    QDateTime updatedAt;

    static MemberVirtualHuman fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(MemberVirtualHuman, id, name, title, description, avatar, animation, ownerId, createdAt, updatedAt)

struct AIStudioMember;

struct AIStudio {
    QString id;
    QString name;
    QString description;
    QString creatorId;
    StudioStatus status = StudioStatus::active;
    Nullable<QString> coverImageUrl;
    CollaborationMode collaborationMode = CollaborationMode::intelligent;
    StudioSettings settings;
    QDateTime createdAt;
    QDateTime updatedAt;
    Nullable<QDateTime> lastActiveAt;
    std::vector<AIStudioMember> members;
    std::int64_t completedTasksCount = 0;
    QList<StudioSystemCapability> systemCapabilityEnables;

    // Ids missing or null read as "null"; a missing "settings" gives the defaults.
    static AIStudio fromJson(const Json& json);
    // Every field but the enabled system capabilities.
    Json toJson() const;
};

struct AIStudioMember {
    QString id;
    QString virtualHumanId;
    QString studioId;
    Nullable<QString> nickname;
    Nullable<QString> customRole;
    AIStudioMemberStatus status = AIStudioMemberStatus::offline;
    MemberPermissions permissions;
    Json studioConfig = Json::object();
    QDateTime joinedAt;
    QDateTime lastActiveAt;
    std::int64_t totalCapabilities = 0;
    std::int64_t mountedCapabilities = 0;
    Nullable<MemberVirtualHuman> virtualHuman;
    Nullable<AIStudio> studio;

    static AIStudioMember fromJson(const Json& json);
    // The two counts go out together as "capability_stats".
    Json toJson() const;
};

MOFAN_RECORD(AIStudio, id, name, description, creatorId, status, coverImageUrl, collaborationMode, settings, createdAt,
             updatedAt, lastActiveAt, members, completedTasksCount, systemCapabilityEnables)
MOFAN_RECORD(AIStudioMember, id, virtualHumanId, studioId, nickname, customRole, status, permissions, studioConfig,
             joinedAt, lastActiveAt, totalCapabilities, mountedCapabilities, virtualHuman, studio)

} // namespace mofan
