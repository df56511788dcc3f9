#pragma once
// What the hot-topic pages show. The hot data, the page entries and the
// collection entries are shared objects compared by identity: a reload that
// brings equal data is still a new state, and the overview tells a new list
// from the one it shows by the objects alone.
#include "topics/models/hot_collection_item.h"
#include "topics/models/hot_data.h"
#include "topics/models/hot_page_entry.h"

#include "records/maybe.h"
#include "records/ordered_map.h"
#include "records/record.h"
#include "records/ref.h"

#include <QList>

namespace mofan {

struct IndexState {
    // The last hot data of all sources; null before the first load.
    Ref<HotData> hotData;
    bool isLoading = false;
    bool hasError = false;
    // The page each source's list page shows, by source key.
    OrderedMap<QString, Ref<HotPageEntry>> paginationData;
    // The collection entries loaded so far, in page order.
    QList<Ref<HotCollectionItem>> collections;
    bool isLoadingCollections = false;
    bool hasErrorCollections = false;
    bool hasMoreCollections = true;
    // The 0-based page of collections last loaded.
    std::int64_t collectionsPage = 0;
    // Not set by any handler.
    Nullable<QString> message;
};
MOFAN_RECORD(IndexState, hotData, isLoading, hasError, paginationData, collections, isLoadingCollections,
             hasErrorCollections, hasMoreCollections, collectionsPage, message)

} // namespace mofan
