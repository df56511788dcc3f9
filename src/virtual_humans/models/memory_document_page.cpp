/*
 * Reads one page of memory documents, handing each list element to memoryDocumentFromJson(); a
 * single bad document throws and so fails the whole page.
 */
#include "virtual_humans/models/memory_document_page.h"

#include "records/json_read.h"

namespace mofan {

MemoryDocumentPage memoryDocumentPageFromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("data", "is not an object");
    // The results are dropped on purpose: the calls matter only because they throw on a value of
    // the wrong kind.
    optionalInt(json, "limit");
    optionalInt(json, "total");
    MemoryDocumentPage page;
    if (const Json* documents = optionalList(json, "data"))
        for (const Json& document : *documents)
            page.data.append(memoryDocumentFromJson(document));
    page.hasMore = optionalBool(json, "has_more").valueOr(false);
    page.page = optionalInt(json, "page").valueOr(1);
    return page;
}

} // namespace mofan
