#pragma once
// The task page's list: the paged fields of the studio list (with the page
// named `page`), the query of the last request and the per-status counts.
// isLoading belongs to the list reads; a write on its way (a removal, a
// status change, a start) shows as isWriting.
#include "studio_tasks/models/task_records.h"

#include "records/base_state.h"
#include "records/json.h"
#include "records/record.h"

#include <QList>

#include <cstdint>

namespace mofan {

struct GlobalTaskListState : BaseState {
    QList<GlobalTask> items;
    std::int64_t page = 0;
    std::int64_t pageSize = GlobalTaskQuery::kPageSize;
    std::int64_t totalCount = 0;
    bool hasMore = true;
    bool isLoadingMore = false; // kept for the paged shape; never set here
    bool isWriting = false;
    Nullable<GlobalTaskQuery> query; // none: the default query
    Json statusCounts = Json::object();

    PropList props() const override
    {
        return {isLoading, errorMessage, items, page, pageSize, totalCount, hasMore, isLoadingMore, isWriting, query,
                statusCounts};
    }
};
MOFAN_RECORD(GlobalTaskListState, isLoading, errorMessage, items, page, pageSize, totalCount, hasMore, isLoadingMore,
             isWriting, query, statusCounts)

} // namespace mofan
