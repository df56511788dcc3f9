#pragma once
// One page of the studio list, one page of the virtual humans that may join
// a studio, and the bodies of the studio requests.
#include "studio/models/studio_records.h"

#include "virtual_humans/models/virtual_human.h"

#include "records/json.h"
#include "records/record.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace mofan {

struct StudioListPage {
    QList<AIStudio> studios;
    std::int64_t totalCount = 0;
    std::int64_t currentPage = 0;
    bool hasMore = false;

    // "studios" must be a list and "page_size", when present, an integer.
    static StudioListPage fromJson(const Json& json);
};
MOFAN_RECORD(StudioListPage, studios, totalCount, currentPage, hasMore)

struct AvailableVirtualHumanPage {
    QList<VirtualHuman> virtualHumans;
    std::int64_t total = 0;
    std::int64_t page = 0;
    std::int64_t pageSize = 20;
    bool hasMore = false;

    // "virtual_humans" must be a list; "total_count" before "total",
    // "current_page" before "page".
    static AvailableVirtualHumanPage fromJson(const Json& json);
    // Written under "total" and "page", which read back as the fallbacks.
    Json toJson() const;
};
MOFAN_RECORD(AvailableVirtualHumanPage, virtualHumans, total, page, pageSize, hasMore)

struct CreateStudioRequest {
    QString name;
    QString description;
    Nullable<QString> coverImageUrl;
    CollaborationMode collaborationMode = CollaborationMode::intelligent;
    StudioSettings settings;

    Json toJson() const;
};
MOFAN_RECORD(CreateStudioRequest, name, description, coverImageUrl, collaborationMode, settings)

// Only the given fields go out, "settings" always.
struct UpdateStudioRequest {
    Nullable<QString> name;
    Nullable<QString> description;
    Nullable<QString> coverImageUrl;
    Nullable<CollaborationMode> collaborationMode;
    StudioSettings settings;

    Json toJson() const;
};
MOFAN_RECORD(UpdateStudioRequest, name, description, coverImageUrl, collaborationMode, settings)

// "permissions" always goes out as null: the request carries none.
struct AddStudioMemberRequest {
    QString virtualHumanId;
    Nullable<QString> nickname;
    Nullable<QString> customRole;
    Nullable<Json> studioConfig;

    Json toJson() const;
};
MOFAN_RECORD(AddStudioMemberRequest, virtualHumanId, nickname, customRole, studioConfig)

} // namespace mofan
