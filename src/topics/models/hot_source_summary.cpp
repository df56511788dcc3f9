/*
 * Copies the reply's fields into a summary by position, so the order here must match the struct.
 */
#include "topics/models/hot_source_summary.h"

namespace mofan {

HotSourceSummary HotSourceSummary::fromReply(const HotSourceReply& reply)
{
    return HotSourceSummary{reply.name, reply.title, reply.type, reply.batchValue,
                            reply.items, reply.page, reply.maxPage};
}

} // namespace mofan
