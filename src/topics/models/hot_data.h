#pragma once
// A whole hot-data reply: one optional source reply per source key.
#include "topics/models/hot_source_reply.h"
#include "topics/models/hot_source_summary.h"

#include "records/maybe.h"

namespace mofan {

struct HotData {
    Nullable<HotSourceReply> toutiao;
    Nullable<HotSourceReply> thepaper;
    Nullable<HotSourceReply> tencent;
    Nullable<HotSourceReply> netease;
    Nullable<HotSourceReply> weibo;
    Nullable<HotSourceReply> kr36;
    Nullable<HotSourceReply> baidu;
    Nullable<HotSourceReply> zhihu;
    Nullable<HotSourceReply> sspai;

    // The reply of a source key ("36kr" for kr36); null when absent or unknown.
    const Nullable<HotSourceReply>& source(const QString& key) const;
};
MOFAN_RECORD(HotData, toutiao, thepaper, tencent, netease, weibo, kr36, baidu, zhihu, sspai)

// The reply's "data" object; a source that is absent or null stays absent.
// Throws JsonReadError when `data` is no object or any source is unreadable:
// the whole reply is then unreadable.
HotData hotDataFromJson(const Json& data);

// The summary of every present source, in the display order.
QList<HotSourceSummary> sourceSummaries(const HotData& data);

} // namespace mofan
