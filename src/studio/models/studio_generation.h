#pragma once
// One-click studio generation: the request that describes the wished studio
// and the reply with the created studio and the plan the server followed.
#include "studio/models/capability_records.h"
#include "studio/models/studio_records.h"

#include "records/json.h"
#include "records/record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>

namespace mofan {

// A reply whose required object is missing or of another kind.
class StudioFormatError : public std::runtime_error {
public:
    explicit StudioFormatError(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

struct AutoGenerateStudioRequest {
    QString description;
    Nullable<QString> targetAudience;
    Nullable<QString> primaryGoal;
    std::int64_t memberCount = 3;
    bool useExistingVirtualHumans = false;
    Nullable<QStringList> systemCapabilityHints;

    // Texts trimmed; audience, goal and hints only when not empty.
    Json toJson() const;
};
MOFAN_RECORD(AutoGenerateStudioRequest, description, targetAudience, primaryGoal, memberCount,
             useExistingVirtualHumans, systemCapabilityHints)

struct PlannedVirtualHuman {
    QString strategy = QStringLiteral("create");
    Nullable<Json> profile;

    static PlannedVirtualHuman fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(PlannedVirtualHuman, strategy, profile)

struct PlannedMember {
    QString memberName;
    PlannedVirtualHuman virtualHuman;
    QStringList softCapabilities;

    static PlannedMember fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(PlannedMember, memberName, virtualHuman, softCapabilities)

struct PlannedStudio {
    QString name;
    QString description;
    QString collaborationMode = QStringLiteral("intelligent");
    QStringList systemCapabilities;

    static PlannedStudio fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(PlannedStudio, name, description, collaborationMode, systemCapabilities)

struct StudioGenerationPlan {
    PlannedStudio studio;
    QList<PlannedMember> members;

    static StudioGenerationPlan fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(StudioGenerationPlan, studio, members)

struct AutoGenerateStudioResult {
    QString jobId;
    AIStudio studio;
    QList<StudioSoftCapability> softCapabilities;
    QList<StudioSystemCapability> systemCapabilities;
    StudioGenerationPlan plan;

    // Throws StudioFormatError for a missing studio or plan object, and
    // JsonReadError as the nested records do.
    static AutoGenerateStudioResult fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(AutoGenerateStudioResult, jobId, studio, softCapabilities, systemCapabilities, plan)

// The names a plan lists: the "name" of each object (those without one left
// out) when the first item is an object, the texts when it is a text, else none.
QStringList plannedNames(const Json& value);

} // namespace mofan
