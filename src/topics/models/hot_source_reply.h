#pragma once
// One source in a hot-data reply: its caption texts, the time of the batch
// and one page of its hot list.
#include "topics/models/hot_item.h"

#include <QList>

namespace mofan {

struct HotSourceReply {
    QString name;
    QString title;
    QString type;
    QString link;
    // Seconds since the epoch.
    std::int64_t batchValue = 0;
    QList<HotItem> items;
    // 0-based; maxPage is the number of the last page.
    std::int64_t page = 0;
    std::int64_t maxPage = 0;
    std::int64_t total = 0;
};
MOFAN_RECORD(HotSourceReply, name, title, type, link, batchValue, items, page, maxPage, total)

// A source's object, its items read as items of `source`. "data" must be an
// object holding the list "data"."items"; a member of the wrong kind throws
// JsonReadError like a missing "data" or "items".
HotSourceReply hotSourceReplyFromJson(const QString& source, const Json& json);

} // namespace mofan
