#pragma once
// What the views use of one source: the reply without its link and total.
// Also the extra "hotData" of the source list page.
#include "topics/models/hot_source_reply.h"

namespace mofan {

struct HotSourceSummary {
    QString name;
    QString title;
    QString type;
    std::int64_t batchValue = 0;
    QList<HotItem> items;
    std::int64_t page = 0;
    std::int64_t maxPage = 0;

    static HotSourceSummary fromReply(const HotSourceReply& reply);
};
MOFAN_RECORD(HotSourceSummary, name, title, type, batchValue, items, page, maxPage)

} // namespace mofan

Q_DECLARE_METATYPE(mofan::HotSourceSummary)
