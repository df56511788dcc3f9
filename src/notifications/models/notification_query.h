#pragma once
// What a request for a page of notifications asks for.
#include "records/json_fwd.h"
#include "records/record.h"

#include <QString>

#include <cstdint>

namespace mofan {

struct NotificationQuery {
    static constexpr std::int64_t kPageSize = 20;

    std::int64_t page = 1;
    std::int64_t pageSize = kPageSize;
    // Absent: every notification; false: unread ones only; true: read ones only.
    Nullable<bool> isRead;
    QString sortBy = QStringLiteral("created_at");
    QString sortOrder = QStringLiteral("desc");

    // The newest first, 20 to a page.
    static NotificationQuery newestFirst(std::int64_t page, Nullable<bool> isRead = {});

    static NotificationQuery fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(NotificationQuery, page, pageSize, isRead, sortBy, sortOrder)

} // namespace mofan
