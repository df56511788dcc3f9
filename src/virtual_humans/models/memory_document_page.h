#pragma once
// One page of a virtual human's memory document list.
#include "virtual_humans/models/memory_document.h"

#include <QList>

namespace mofan {

struct MemoryDocumentPage {
    QList<MemoryDocument> data;
    bool hasMore = false;
    std::int64_t page = 1;
};
MOFAN_RECORD(MemoryDocumentPage, data, hasMore, page)

// "data" (none when absent), "has_more" (false when absent), "page" (1 when
// absent); "limit" and "total" must be integers when present. Throws
// JsonReadError naming the key.
MemoryDocumentPage memoryDocumentPageFromJson(const Json& json);

} // namespace mofan
