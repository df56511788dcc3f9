/*
 * Reads a saved entry, forgiving members that are missing but not members of the wrong kind, and
 * formats its saved time for display.
 */
#include "topics/models/hot_collection_item.h"

#include "core/format/parse_date_time_text.h"
#include "records/json_read.h"

namespace mofan {

HotCollectionItem hotCollectionItemFromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("items", "holds an element that is not an object");
    // The results are dropped on purpose: these three calls are here for the exception they throw
    // on a wrong kind, and without them such an entry would be accepted.
    optionalText(json, "user_id");
    optionalText(json, "hot_item_id");
    optionalText(json, "cover");
    HotCollectionItem item;
    item.id = optionalText(json, "id").valueOr(QString());
    item.platform = optionalText(json, "platform").valueOr(QString());
    item.title = optionalText(json, "title").valueOr(QString());
    item.hotValue = optionalInt(json, "hot_value").valueOr(0);
    item.url = optionalText(json, "url").valueOr(QString());
    item.remark = optionalText(json, "remark").valueOr(QString());
    // Kept as raw text, so a malformed time does not fail the read; it shows up as "" in
    // formatCollectionTime.
    item.createdAt = optionalText(json, "created_at").valueOr(QString());
    return item;
}

QString formatCollectionTime(const QString& createdAt)
{
    const QDateTime time = parseDateTimeText(createdAt);
    if (!time.isValid())
        return {};
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace mofan
