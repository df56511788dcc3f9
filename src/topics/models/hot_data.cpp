/*
 * Ties each source key to its HotData member in one table, which both the lookup by key and the
 * JSON reader walk, so the two cannot disagree on a pairing. The summaries go through that lookup
 * too, but take their order from hotSourceDisplayOrder(). A new source therefore needs a member
 * and a table row, and a place in the display order to get a summary.
 */
#include "topics/models/hot_data.h"

#include "topics/models/hot_sources.h"

#include "records/json_read.h"

#include <array>

namespace mofan {

namespace {

// The member of each source key, in the declaration order.
struct SourceField {
    // A reference, not a copy: the key object must live as long as the static table.
    const QString& key;
    Nullable<HotSourceReply> HotData::*field;
};

const std::array<SourceField, 9>& sourceFields()
{
    static const std::array<SourceField, 9> fields = {{
        {hot_sources::toutiao, &HotData::toutiao},
        {hot_sources::thepaper, &HotData::thepaper},
        {hot_sources::tencent, &HotData::tencent},
        {hot_sources::netease, &HotData::netease},
        {hot_sources::weibo, &HotData::weibo},
        {hot_sources::kr36, &HotData::kr36},
        {hot_sources::baidu, &HotData::baidu},
        {hot_sources::zhihu, &HotData::zhihu},
        {hot_sources::sspai, &HotData::sspai},
    }};
    return fields;
}

} // namespace

const Nullable<HotSourceReply>& HotData::source(const QString& key) const
{
    // The function returns a reference, so the null answer needs an object that outlives the call.
    static const Nullable<HotSourceReply> none;
    for (const SourceField& f : sourceFields())
        if (f.key == key)
            return this->*f.field;
    return none;
}

HotData hotDataFromJson(const Json& data)
{
    if (!data.is_object())
        throw JsonReadError("data", "is not an object");
    HotData hot;
    for (const SourceField& f : sourceFields()) {
        const std::string key = f.key.toStdString();
        // An absent source skips the assignment and leaves its field null. An exception leaves
        // before the half-filled local is returned.
        if (const Json* source = optionalObject(data, key))
            hot.*f.field = hotSourceReplyFromJson(f.key, *source);
    }
    return hot;
}

QList<HotSourceSummary> sourceSummaries(const HotData& data)
{
    QList<HotSourceSummary> summaries;
    for (const QString& key : hotSourceDisplayOrder())
        if (const auto& reply = data.source(key))
            summaries.append(HotSourceSummary::fromReply(reply.value()));
    return summaries;
}

} // namespace mofan
