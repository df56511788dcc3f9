#include "publishing/models/view_bjh_entity.h"

#include "publishing/models/publish_record_json.h"

namespace mofan {

ViewBjhMedia ViewBjhMedia::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewBjhMedia");
    ViewBjhMedia media;
    media.id = requireText(json, "id");
    media.uuid = requireText(json, "uuid");
    media.bjhViewID = requireText(json, "bjh_view_id");
    media.mediaType = requireText(json, "media_type");
    media.mediaURL = requireText(json, "media_url");
    media.description = requireText(json, "description");
    media.sortOrder = requireWholeNumber(json, "sort_order");
    return media;
}

Json ViewBjhMedia::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"uuid", jsonText(uuid)},
        {"bjh_view_id", jsonText(bjhViewID)},
        {"media_type", jsonText(mediaType)},
        {"media_url", jsonText(mediaURL)},
        {"description", jsonText(description)},
        {"sort_order", sortOrder},
    };
}

ViewBjhCookieEntity ViewBjhCookieEntity::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewBjhCookieEntity");
    ViewBjhCookieEntity account;
    account.id = requireText(json, "id");
    account.fromCookieID = requireText(json, "from_cookie_id");
    account.bjhViewID = requireText(json, "bjh_view_id");
    account.platformUUID = requireText(json, "platform_uuid");
    account.platform = requireText(json, "platform");
    account.platformUsername = requireText(json, "platform_username");
    account.platformAvatar = requireText(json, "platform_avatar");
    account.ipAddress = requireText(json, "ip_address");
    account.createdAt = requireText(json, "created_at");
    account.expireAt = optionalText(json, "expire_at");
    account.platformEntity = readBoundPlatformEntity(json);
    return account;
}

Json ViewBjhCookieEntity::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"from_cookie_id", jsonText(fromCookieID)},
        {"bjh_view_id", jsonText(bjhViewID)},
        {"platform_uuid", jsonText(platformUUID)},
        {"platform", jsonText(platform)},
        {"platform_username", jsonText(platformUsername)},
        {"platform_avatar", jsonText(platformAvatar)},
        {"ip_address", jsonText(ipAddress)},
        {"created_at", jsonText(createdAt)},
        {"expire_at", jsonNullableText(expireAt)},
        {"from_cookie", writeBoundPlatformEntity(platformEntity)},
    };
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
