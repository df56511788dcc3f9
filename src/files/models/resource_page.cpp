/*
 * Reads a listing reply into shared file records in the order received; an unreadable item throws
 * out of the loop, so a half-filled page is not returned.
 */
#include "files/models/resource_page.h"

#include "records/json_read.h"

namespace mofan {

ResourcePage ResourcePage::fromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("data", "is not an object");
    ResourcePage page;
    if (const Json* items = optionalList(json, "data"))
        for (const Json& item : *items)
            page.data.append(makeRef<CloudFile>(CloudFile::fromJson(item)));
    page.hasMore = optionalBool(json, "has_more").valueOr(false);
    return page;
}

} // namespace mofan
