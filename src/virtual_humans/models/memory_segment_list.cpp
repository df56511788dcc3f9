/*
 * Reads the segments of a document in the order received; one bad segment throws and no list is
 * returned.
 */
#include "virtual_humans/models/memory_segment_list.h"

#include "records/json_read.h"

namespace mofan {

MemorySegmentList memorySegmentListFromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("data", "is not an object");
    // Only the kind is checked; the value is dropped.
    optionalText(json, "doc_form");
    MemorySegmentList list;
    if (const Json* segments = optionalList(json, "data"))
        for (const Json& segment : *segments)
            list.data.append(memorySegmentFromJson(segment));
    return list;
}

} // namespace mofan
