#pragma once
// Events of IndexBloc.
#include "records/record.h"

#include <QString>

#include <cstdint>
#include <variant>

namespace mofan {

// Reloads the hot lists of every source, then the first page of collections.
struct IndexEventInit {};
MOFAN_RECORD_NAMED(IndexEventInit, "IndexEvent.init")

// Loads one page (0-based, 50 items) of one source for the list page.
struct IndexEventFetchPage {
    QString platformName;
    std::int64_t page = 0;
};
MOFAN_RECORD_NAMED(IndexEventFetchPage, "IndexEvent.fetchPage", platformName, page)

// Loads the first page of collections, or with loadMore the next one.
struct IndexEventLoadCollections {
    bool loadMore = false;
};
MOFAN_RECORD_NAMED(IndexEventLoadCollections, "IndexEvent.loadCollections", loadMore)

// Saves a hot item to the collections.
struct IndexEventAddCollection {
    QString platform;
    QString hotItemID;
    QString title;
    QString cover;
    QString url;
    std::int64_t hotValue = 0;
};
MOFAN_RECORD_NAMED(IndexEventAddCollection, "IndexEvent.addCollection", platform, hotItemID, title, cover, url,
                   hotValue)

// Deletes one collection entry by its id.
struct IndexEventDeleteCollection {
    QString id;
};
MOFAN_RECORD_NAMED(IndexEventDeleteCollection, "IndexEvent.deleteCollection", id)

using IndexEvent = std::variant<IndexEventInit, IndexEventFetchPage, IndexEventLoadCollections,
                                IndexEventAddCollection, IndexEventDeleteCollection>;

} // namespace mofan
