/*
 * Checks a whole segment object but keeps only its id and content. A wrong kind in an unused key
 * therefore still rejects the segment.
 */
#include "virtual_humans/models/memory_segment.h"

#include "records/json_read.h"

namespace mofan {

MemorySegment memorySegmentFromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("segment", "is not an object");
    // Called only for the exception on a wrong kind; the values are not used.
    for (const char* key : {"document_id", "answer", "status"})
        optionalText(json, key);
    for (const char* key : {"position", "word_count", "tokens"})
        optionalInt(json, key);
    // Each element is tested here, so a null or a number among the keywords throws, while an empty
    // list passes.
    if (const Json* keywords = optionalList(json, "keywords"))
        for (const Json& keyword : *keywords)
            if (!keyword.is_string())
                throw JsonReadError("keywords", "holds an element that is not a text");
    MemorySegment segment;
    segment.id = optionalText(json, "id").valueOr(QString());
    segment.content = optionalText(json, "content").valueOr(QString());
    return segment;
}

} // namespace mofan
