#include "publishing/models/view_xhs_entity.h"

#include "publishing/models/publish_record_json.h"

namespace mofan {

ViewXhsMedia ViewXhsMedia::fromJson(const Json& json)
{
    return readPublishMediaRecord<ViewXhsMedia>(json, "ViewXhsMedia", "xhs_view_id", &ViewXhsMedia::xhsViewID);
}

Json ViewXhsMedia::toJson() const
{
    return writePublishMediaRecord(*this, "xhs_view_id", &ViewXhsMedia::xhsViewID);
}

ViewXhsCookieEntity ViewXhsCookieEntity::fromJson(const Json& json)
{
    return readBoundAccountRecord<ViewXhsCookieEntity>(json, "ViewXhsCookieEntity", "xhs_view_id", &ViewXhsCookieEntity::xhsViewID);
}

Json ViewXhsCookieEntity::toJson() const
{
    return writeBoundAccountRecord(*this, "xhs_view_id", &ViewXhsCookieEntity::xhsViewID);
}

ViewXhsEntity ViewXhsEntity::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewXhsEntity");
    ViewXhsEntity record;
    record.id = requireText(json, "id");
    record.name = requireText(json, "name");
    record.viewType = requireText(json, "view_type");
    record.publishContent = requireText(json, "publish_content");
    record.location = optionalText(json, "location");
    record.public_ = requireBool(json, "public");
    record.immediatelyPublish = requireBool(json, "immediately_publish");
    record.delayAt = optionalText(json, "delay_at");
    record.fromViewID = requireText(json, "from_view_id");
    record.publishStatus = requireText(json, "publish_status");
    record.publishedAt = optionalText(json, "published_at");
    record.topics = optionalText(json, "topics");
    record.coverType = requireWholeNumber(json, "cover_type");
    record.ats = optionalText(json, "ats");
    record.viewXhsCookies = readPublishRecordList<ViewXhsCookieEntity>(json, "xhs_view_cookies");
    record.viewXhsMedia = readPublishRecordList<ViewXhsMedia>(json, "xhs_view_media");
    return record;
}

Json ViewXhsEntity::toJson() const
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
        {"cover_type", coverType},
        {"ats", jsonNullableText(ats)},
        {"xhs_view_cookies", writePublishRecordList(viewXhsCookies)},
        {"xhs_view_media", writePublishRecordList(viewXhsMedia)},
    };
}

} // namespace mofan
