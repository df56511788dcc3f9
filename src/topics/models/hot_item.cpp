/*
 * Reads one list element and stamps it with the caller's source key; a "source" member in the JSON
 * is not looked at.
 */
#include "topics/models/hot_item.h"

#include "topics/models/hot_sources.h"

#include "records/json_read.h"

namespace mofan {

HotItem hotItemFromJson(const QString& source, const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("items", "holds an element that is not an object");
    // The calls check the kind and drop the value: a numeric "label" makes a weibo item throw,
    // while in a netease item it passes unread.
    if (source != hot_sources::netease) {
        optionalText(json, "label");
        optionalText(json, "label_desc");
    }
    HotItem item;
    item.id = optionalText(json, "id").valueOr(QString());
    item.title = optionalText(json, "title").valueOr(QString());
    item.url = optionalText(json, "url").valueOr(QString());
    item.hotValue = optionalInt(json, "hot_value").valueOr(0);
    item.cover = optionalText(json, "cover").valueOr(QString());
    item.source = source;
    return item;
}

} // namespace mofan
