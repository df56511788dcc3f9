#pragma once
// What the capability dialogs send and check, one page of a virtual human's
// soft capabilities, and the bodies that mount a soft capability in a studio.
#include "studio/models/capability_records.h"

#include "records/json.h"
#include "records/record.h"
#include "core/api/api_connection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>

namespace mofan {

struct CreateCapabilityRequest {
    QString name;
    QString description;
    QString prompt;
    QStringList variables;
    QString category;
    QStringList tags;

    Json toJson() const;
};
MOFAN_RECORD(CreateCapabilityRequest, name, description, prompt, variables, category, tags)

// Only the present fields go out; "status" always, before "name".
struct UpdateCapabilityRequest {
    Nullable<QString> description;
    Nullable<QString> prompt;
    Nullable<QStringList> variables;
    Nullable<QString> category;
    Nullable<QStringList> tags;
    CapabilityStatus status = CapabilityStatus::active;
    Nullable<QString> name;

    Json toJson() const;
};
MOFAN_RECORD(UpdateCapabilityRequest, description, prompt, variables, category, tags, status, name)

// A request check that failed: every message that applies, joined by "；".
class CapabilityRequestError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// On the trimmed texts, counting UTF-16 code units; throw CapabilityRequestError.
void checkCreateCapabilityRequest(const CreateCapabilityRequest& request);
void checkUpdateCapabilityRequest(const UpdateCapabilityRequest& request);

// The values of one capability dialog.
struct CapabilityFormData {
    QString name;
    QString description;
    QString prompt;
    QString category = QStringLiteral("通用");
    Nullable<CapabilityStatus> status;
};

QStringList capabilityCategories();

// The first message that applies to the trimmed texts, counting code points; none when all pass.
Nullable<QString> validateCapabilityForm(const CapabilityFormData& form);
CreateCapabilityRequest buildCreateCapabilityRequest(const CapabilityFormData& form);
UpdateCapabilityRequest buildUpdateCapabilityRequest(const CapabilityFormData& form);

// The capabilities of that status (all without one) whose text holds the search text.
QList<SoftCapability> filterCapabilities(const QList<SoftCapability>& capabilities,
                                         const Nullable<CapabilityStatus>& statusFilter,
                                         const QString& searchText = QString());

struct CapabilityListQuery {
    std::int64_t page = 0;
    std::int64_t pageSize = 20;

    // "page" and "page_size", the latter always "20".
    QueryParameters toQueryParameters() const;
};
MOFAN_RECORD(CapabilityListQuery, page, pageSize)

struct VirtualHumanSoftCapabilitiesResponse {
    QList<SoftCapability> capabilities;
    std::int64_t totalCount = 0;
    std::int64_t page = 0;
    std::int64_t pageSize = 20;
    bool hasMore = false;

    // Items from the first present of "capabilities", "items", "data",
    // "records" (none when that is no list). Throws JsonReadError when
    // "total" or "current_page" is no integer or an item no object.
    static VirtualHumanSoftCapabilitiesResponse fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(VirtualHumanSoftCapabilitiesResponse, capabilities, totalCount, page, pageSize, hasMore)

// Every key always written, absent values as null.
struct SoftCapabilityEnableRequest {
    QString virtualHumanId;
    QString softCapabilityId;
    bool isEnabled = true;
    std::int64_t priority = 0;
    Nullable<QString> customPrompt;
    Nullable<Json> customConfig;
    Nullable<Json> usageLimits;

    Json toJson() const;
};
MOFAN_RECORD(SoftCapabilityEnableRequest, virtualHumanId, softCapabilityId, isEnabled, priority, customPrompt,
             customConfig, usageLimits)

} // namespace mofan
