#pragma once
// A paged list on BaseState: the items loaded so far, the page the server
// last reported, the page size, the total, whether more pages exist and
// whether a further page is loading.
#include "records/base_state.h"

#include <QList>

#include <cstdint>

namespace mofan {

template <class T>
struct PagedListState : BaseState {
    QList<T> items;
    std::int64_t currentPage = 0;
    std::int64_t pageSize = 20;
    std::int64_t totalCount = 0;
    bool hasMore = true;
    bool isLoadingMore = false;

    PropList props() const override
    {
        return {isLoading, errorMessage, items, currentPage, pageSize, totalCount, hasMore, isLoadingMore};
    }
};

} // namespace mofan
