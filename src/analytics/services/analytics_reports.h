#pragma once
// The server calls of content analytics: the reports of the data runners,
// the invalidation of an account's cookies and the overview of the data page.
// The reports go out for the signed-in user; their replies are not examined,
// a transport failure raises to the caller.
#include "analytics/models/content_report.h"
#include "records/json.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace mofan {

QCoro::Task<> reportContents(std::int64_t platformId, ContentReport report);
QCoro::Task<> reportPlatformData(std::int64_t platformId, PlatformDataReport report);
QCoro::Task<> markCookieInvalid(std::int64_t platformId);

// The overview's data; nothing when the server sent none. Throws
// ServiceError "Failed to load overview data" on a failed reply.
QCoro::Task<std::optional<Json>> loadAnalyticsOverview();

} // namespace mofan
