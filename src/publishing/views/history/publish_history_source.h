#pragma once
// The server side of the publish history: the query of one page and its GET.
// The page calls it itself; there is no state holder in between.
#include "core/paging/paginated_list.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>
#include <vector>

namespace mofan {

inline constexpr const char kPublishJobsPath[] = "/api/v1/get-publish-jobs";

// What one load asks for; the dates are "yyyy-MM-dd".
struct PublishHistoryQuery {
    int page = 1; // from 1; sent from 0
    QString sort = QStringLiteral("-completed_at");
    QString keyword;
    QString type; // "", "article" or "video"
    std::optional<QString> start;
    std::optional<QString> end;
};

// The query text: page, size, sort, keyword, type, start, end in this order,
// form-encoded, a key without a value sent bare ("keyword", not "keyword=").
QString publishHistoryQueryText(const PublishHistoryQuery& query);

// One GET of the jobs for the signed-in user. The reply's data is read as a
// paged list whatever its code; none after any failure, which is logged.
QCoro::Task<std::optional<PaginatedList>> fetchPublishJobs(PublishHistoryQuery query);

} // namespace mofan
