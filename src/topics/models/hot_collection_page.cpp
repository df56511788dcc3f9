/*
 * Reads a page all or nothing: an exception from one bad entry, or from a missing member, leaves
 * before the page is returned.
 */
#include "topics/models/hot_collection_page.h"

#include "records/json_read.h"

namespace mofan {

HotCollectionPage hotCollectionPageFromJson(const Json& data)
{
    if (!data.is_object())
        throw JsonReadError("data", "is not an object");
    HotCollectionPage page;
    const Json& items = requireList(data, "items");
    page.items.reserve(static_cast<qsizetype>(items.size()));
    for (const Json& item : items)
        page.items.append(hotCollectionItemFromJson(item));
    // Counted from 0, so a value of 2 means three pages.
    page.maxPage = requireInt(data, "max_page");
    return page;
}

} // namespace mofan
