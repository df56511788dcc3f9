/*
 * Reads one source's JSON object from the outside in: the object itself, then "data", then the
 * list of items. Captions and numbers that are absent fall back to an empty text or 0, while the
 * two containers are required.
 */
#include "topics/models/hot_source_reply.h"

#include "records/json_read.h"

namespace mofan {

HotSourceReply hotSourceReplyFromJson(const QString& source, const Json& json)
{
    if (!json.is_object())
        throw JsonReadError(source.toStdString(), "is not an object");
    HotSourceReply reply;
    reply.name = optionalText(json, "name").valueOr(QString());
    reply.title = optionalText(json, "title").valueOr(QString());
    reply.type = optionalText(json, "type").valueOr(QString());
    reply.link = optionalText(json, "link").valueOr(QString());
    reply.batchValue = optionalInt(json, "batch_value").valueOr(0);
    const Json& data = requireObject(json, "data");
    const Json& items = requireList(data, "items");
    reply.items.reserve(static_cast<qsizetype>(items.size()));
    for (const Json& item : items)
        reply.items.append(hotItemFromJson(source, item));
    // The paging numbers are read from "data", next to the items, unlike batch_value from the
    // outer object.
    reply.page = optionalInt(data, "page").valueOr(0);
    reply.maxPage = optionalInt(data, "max_page").valueOr(0);
    reply.total = optionalInt(data, "total").valueOr(0);
    return reply;
}

} // namespace mofan
