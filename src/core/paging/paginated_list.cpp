/*
 * Converts a paged list between the server's JSON and the record, using the same member names both
 * ways. Reading goes through checked readers that throw at the first unusable member, so a caller
 * never receives a half-filled list.
 */
#include "core/paging/paginated_list.h"

#include "records/json_read.h"

namespace mofan {

PaginatedList PaginatedList::fromJson(const Json& json)
{
    const Json& items = requireList(json, "items");
    PaginatedList list;
    // Copies the items, since the reference points into the caller's JSON, which the list may
    // outlive.
    list.items = QList<Json>(items.begin(), items.end());
    list.total = requireWholeNumber(json, "total");
    list.page = requireWholeNumber(json, "page");
    list.size = requireWholeNumber(json, "size");
    list.totalPages = requireWholeNumber(json, "total_pages");
    list.maxPage = requireWholeNumber(json, "max_page");
    list.last = requireBool(json, "last");
    list.first = requireBool(json, "first");
    list.visible = requireWholeNumber(json, "visible");
    // Only these two members have defaults: absent or null reads as no error and an empty message.
    list.error = optionalBool(json, "error").valueOr(false);
    list.errorMessage = optionalText(json, "error_message").valueOr(QString());
    return list;
}

Json PaginatedList::toJson() const
{
    Json out = Json::object();
    Json array = Json::array();
    for (const Json& item : items)
        array.push_back(item);
    // The array is moved in to spare a second copy of the items.
    out["items"] = std::move(array);
    out["total"] = total;
    out["page"] = page;
    out["size"] = size;
    out["total_pages"] = totalPages;
    out["max_page"] = maxPage;
    out["last"] = last;
    out["first"] = first;
    out["visible"] = visible;
    out["error"] = error;
    // Written even without an error, so the output has the same members for every list.
    out["error_message"] = jsonText(errorMessage);
    return out;
}

} // namespace mofan
