#pragma once
// One page of the user's collection: its entries and the number of the last
// page (0-based).
#include "topics/models/hot_collection_item.h"

#include <QList>

namespace mofan {

struct HotCollectionPage {
    QList<HotCollectionItem> items;
    std::int64_t maxPage = 0;
};
MOFAN_RECORD(HotCollectionPage, items, maxPage)

// The reply's "data": "items" and "max_page" are both required.
HotCollectionPage hotCollectionPageFromJson(const Json& data);

} // namespace mofan
