/*
 * Converts the Baijiahao pending-publish record, its media items and its bound accounts from JSON
 * to structs and back. The two nested kinds hand their work to the shared templates and supply
 * only the key and member of the record id, while the outer record lists its own keys. Reading the
 * outer record reaches the nested fromJson through readPublishRecordList, and writing it reaches
 * their toJson through writePublishRecordList.
 */
#include "publishing/models/view_bjh_entity.h"

#include "publishing/models/publish_record_json.h"

namespace mofan {

ViewBjhMedia ViewBjhMedia::fromJson(const Json& json)
{
    // ViewBjhMedia has no `extra` member, so the shared reader compiles that step out: an "extra"
    // key in the input is ignored, and toJson writes none.
    return readPublishMediaRecord<ViewBjhMedia>(json, "ViewBjhMedia", "bjh_view_id", &ViewBjhMedia::bjhViewID);
}

Json ViewBjhMedia::toJson() const
{
    return writePublishMediaRecord(*this, "bjh_view_id", &ViewBjhMedia::bjhViewID);
}

ViewBjhCookieEntity ViewBjhCookieEntity::fromJson(const Json& json)
{
    return readBoundAccountRecord<ViewBjhCookieEntity>(json, "ViewBjhCookieEntity", "bjh_view_id", &ViewBjhCookieEntity::bjhViewID);
}

Json ViewBjhCookieEntity::toJson() const
{
    return writeBoundAccountRecord(*this, "bjh_view_id", &ViewBjhCookieEntity::bjhViewID);
}

ViewBjhEntity ViewBjhEntity::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewBjhEntity");
    ViewBjhEntity record;
    record.id = requireText(json, "id");
    record.name = requireText(json, "name");
    record.viewType = requireText(json, "view_type");
    record.publishContent = requireText(json, "publish_content");
    record.location = optionalText(json, "location");
    // A JSON bool here, where ViewDouyinEntity takes a whole number under the same key.
    record.public_ = requireBool(json, "public");
    record.immediatelyPublish = requireBool(json, "immediately_publish");
    record.delayAt = optionalText(json, "delay_at");
    record.fromViewID = requireText(json, "from_view_id");
    record.publishStatus = requireText(json, "publish_status");
    record.publishedAt = optionalText(json, "published_at");
    record.topics = optionalText(json, "topics");
    record.ats = optionalText(json, "ats");
    record.categorys = optionalText(json, "categorys");
    record.coverType = requireWholeNumber(json, "cover_type");
    // A missing or null key leaves none, while [] gives an empty list; toJson keeps the two apart
    // as null and []. One bad element throws, and no part of the record is returned.
    record.viewBjhCookies = readPublishRecordList<ViewBjhCookieEntity>(json, "bjh_view_cookies");
    record.viewBjhMedia = readPublishRecordList<ViewBjhMedia>(json, "bjh_view_media");
    return record;
}

Json ViewBjhEntity::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"name", jsonText(name)},
        {"view_type", jsonText(viewType)},
        {"publish_content", jsonText(publishContent)},
        {"location", jsonNullableText(location)},
        {"public", public_},
        {"immediately_publish", immediatelyPublish},
        {"delay_at", jsonNullableText(delayAt)},
        {"from_view_id", jsonText(fromViewID)},
        {"publish_status", jsonText(publishStatus)},
        {"published_at", jsonNullableText(publishedAt)},
        {"topics", jsonNullableText(topics)},
        {"ats", jsonNullableText(ats)},
        {"categorys", jsonNullableText(categorys)},
        {"cover_type", coverType},
        {"bjh_view_cookies", writePublishRecordList(viewBjhCookies)},
        {"bjh_view_media", writePublishRecordList(viewBjhMedia)},
    };
}

} // namespace mofan
