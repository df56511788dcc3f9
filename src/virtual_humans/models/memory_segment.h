#pragma once
// One indexed piece of a memory document.
#include "records/json_fwd.h"
#include "records/record.h"

#include <QString>

namespace mofan {

struct MemorySegment {
    QString id;
    QString content;
};
MOFAN_RECORD(MemorySegment, id, content)

// Keeps "id" and "content" ("" when absent or null); the other keys of the
// reply ("position", "document_id", "answer", "word_count", "tokens",
// "keywords", "status") are checked for their kind but not kept. Throws
// JsonReadError naming the key.
MemorySegment memorySegmentFromJson(const Json& json);

} // namespace mofan
