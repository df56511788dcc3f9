#pragma once
// One media item of a workspace view (a cover image among others), in the
// server's order.
#include "records/json.h"
#include "records/record.h"

#include <QString>

#include <cstdint>

namespace mofan {

struct ViewMedia {
    QString id;
    QString userWorkspaceID;
    QString uuid;
    QString viewID;
    QString mediaType;
    QString mediaURL;
    QString description;
    std::int64_t sortOrder = 0;

    // All eight keys are required; "sort_order" may be any number and keeps
    // its integer part. Throws JsonReadError naming the key otherwise.
    static ViewMedia fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewMedia, id, userWorkspaceID, uuid, viewID, mediaType, mediaURL, description, sortOrder)

} // namespace mofan
