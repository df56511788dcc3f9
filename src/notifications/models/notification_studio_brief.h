#pragma once
// The studio a notification names.
#include "records/json_fwd.h"
#include "records/record.h"

#include <QString>

#include <cstdint>

namespace mofan {

struct NotificationStudioBrief {
    QString id;
    QString name;
    QString status;
    std::int64_t memberCount = 0;

    // "id" takes the text form of any value; the others are empty or 0 when
    // missing and throw JsonReadError when of another kind.
    static NotificationStudioBrief fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(NotificationStudioBrief, id, name, status, memberCount)

} // namespace mofan
