#pragma once
// Soft capabilities (a virtual human's prompt templates), the built-in
// system capabilities of the server, and both kinds as switched on in a
// studio. Readers throw JsonReadError on a member of the wrong kind, a list
// of texts holding anything else, or a date that is no ISO-8601 text;
// missing members and nulls take the defaults.
#include "studio/models/studio_enums.h"

#include "records/json.h"
#include "records/record.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace mofan {

struct SystemCapability {
    QString id;
    QString name;
    QString displayName;
    QString description;
    SystemCapabilityType type = SystemCapabilityType::webSearch;
    QString version = QStringLiteral("1.0.0");
    CapabilityStatus status = CapabilityStatus::active;
    Json config = Json::object();
    Json inputSchema = Json::object();
    Json outputSchema = Json::object();
    Nullable<QString> icon;
    QString category = QStringLiteral("general");
    QStringList tags;
    bool isBuiltIn = false;
    QDateTime createdAt;
    QDateTime updatedAt;

    static SystemCapability fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(SystemCapability, id, name, displayName, description, type, version, status, config, inputSchema,
             outputSchema, icon, category, tags, isBuiltIn, createdAt, updatedAt)

struct StudioSystemCapability {
    QString id;
    QString studioId;
    QString systemCapabilityId;
    bool isEnabled = true;
    std::int64_t priority = 0;
    Json configOverride = Json::object();
    Json usageLimits = Json::object();
    CapabilityStatus status = CapabilityStatus::active;
    QDateTime createdAt;
    QDateTime updatedAt;
    Nullable<SystemCapability> systemCapability;

    static StudioSystemCapability fromJson(const Json& json);
    // "system_capability" only when there is one (absent, not null).
    Json toJson() const;
};
MOFAN_RECORD(StudioSystemCapability, id, studioId, systemCapabilityId, isEnabled, priority, configOverride,
             usageLimits, status, createdAt, updatedAt, systemCapability)

struct SoftCapability {
    QString id;
    QString virtualHumanId;
    QString name;
    QString description;
    QString prompt;
    QStringList variables;
    QString category = QStringLiteral("general");
    QStringList tags;
    CapabilityStatus status = CapabilityStatus::active;
    Json ioContract = Json::object();
    QDateTime createdAt;
    QDateTime updatedAt;

    static SoftCapability fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(SoftCapability, id, virtualHumanId, name, description, prompt, variables, category, tags, status,
             ioContract, createdAt, updatedAt)

struct StudioSoftCapability {
    QString id;
    QString studioId;
    QString virtualHumanId;
    QString softCapabilityId;
    bool isEnabled = true;
    std::int64_t priority = 0;
    Nullable<QString> customPrompt;
    Json customConfig = Json::object();
    Json usageLimits = Json::object();
    CapabilityStatus status = CapabilityStatus::active;
    QDateTime createdAt;
    QDateTime updatedAt;
    Nullable<SoftCapability> softCapability;

    static StudioSoftCapability fromJson(const Json& json);
    // "custom_prompt" null when none; "soft_capability" only when there is one.
    Json toJson() const;
};
MOFAN_RECORD(StudioSoftCapability, id, studioId, virtualHumanId, softCapabilityId, isEnabled, priority, customPrompt,
             customConfig, usageLimits, status, createdAt, updatedAt, softCapability)

struct SystemCapabilityCatalog {
    QList<SystemCapability> capabilities;

    static SystemCapabilityCatalog fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(SystemCapabilityCatalog, capabilities)

// The body that switches a system capability on in a studio.
struct SystemCapabilityEnableRequest {
    QString systemCapabilityId;
    bool isEnabled = true;
    std::int64_t priority = 0;
    Nullable<Json> configOverride;
    Nullable<Json> usageLimits;

    Json toJson() const;
};
MOFAN_RECORD(SystemCapabilityEnableRequest, systemCapabilityId, isEnabled, priority, configOverride, usageLimits)

} // namespace mofan
