#pragma once
// The segments of one memory document.
#include "virtual_humans/models/memory_segment.h"

#include <QList>

namespace mofan {

struct MemorySegmentList {
    QList<MemorySegment> data;
};
MOFAN_RECORD(MemorySegmentList, data)

// "data" (none when absent); "doc_form" must be a text when present. Throws
// JsonReadError naming the key.
MemorySegmentList memorySegmentListFromJson(const Json& json);

} // namespace mofan
