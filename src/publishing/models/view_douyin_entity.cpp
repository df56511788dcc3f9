#include "publishing/models/view_douyin_entity.h"

#include "publishing/models/publish_record_json.h"

namespace mofan {

ViewDouyinMedia ViewDouyinMedia::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewDouyinMedia");
    ViewDouyinMedia media;
    media.id = requireText(json, "id");
    media.uuid = requireText(json, "uuid");
    media.douyinViewID = requireText(json, "douyin_view_id");
    media.mediaType = requireText(json, "media_type");
    media.mediaURL = requireText(json, "media_url");
    media.description = requireText(json, "description");
    media.sortOrder = requireWholeNumber(json, "sort_order");
    media.extra = optionalText(json, "extra");
    return media;
}

Json ViewDouyinMedia::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"uuid", jsonText(uuid)},
        {"douyin_view_id", jsonText(douyinViewID)},
        {"media_type", jsonText(mediaType)},
        {"media_url", jsonText(mediaURL)},
        {"description", jsonText(description)},
        {"sort_order", sortOrder},
        {"extra", jsonNullableText(extra)},
    };
}

ViewDouyinCookieEntity ViewDouyinCookieEntity::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewDouyinCookieEntity");
    ViewDouyinCookieEntity account;
    account.id = requireText(json, "id");
    account.fromCookieID = requireText(json, "from_cookie_id");
    account.douyinViewID = requireText(json, "douyin_view_id");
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

Json ViewDouyinCookieEntity::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"from_cookie_id", jsonText(fromCookieID)},
        {"douyin_view_id", jsonText(douyinViewID)},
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

ViewDouyinEntity ViewDouyinEntity::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewDouyinEntity");
    ViewDouyinEntity record;
    record.id = requireText(json, "id");
    record.pcgID = requireWholeNumber(json, "pcg_id");
    record.name = requireText(json, "name");
    record.videoDesc = requireText(json, "video_desc");
    record.viewType = requireText(json, "view_type");
    record.fromViewID = requireText(json, "from_view_id");
    record.publishStatus = requireText(json, "publish_status");
    record.publishedAt = optionalText(json, "published_at");
    record.public_ = requireWholeNumber(json, "public");
    record.allowSave = requireWholeNumber(json, "allow_save");
    record.syncToutiao = requireWholeNumber(json, "sync_toutiao");
    record.location = optionalText(json, "location");
    record.topics = optionalText(json, "topics");
    record.ats = optionalText(json, "ats");
    record.event = optionalText(json, "event");
    record.collection = optionalText(json, "collection");
    record.extReading = optionalText(json, "ext_reading");
    record.immediatelyPublish = requireBool(json, "immediately_publish");
    record.delayAt = optionalText(json, "delay_at");
    record.coverType = requireWholeNumber(json, "cover_type");
    record.viewDouyinCookies = readPublishRecordList<ViewDouyinCookieEntity>(json, "douyin_view_cookies");
    record.viewDouyinMedia = readPublishRecordList<ViewDouyinMedia>(json, "douyin_view_media");
    return record;
}

Json ViewDouyinEntity::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"pcg_id", pcgID},
        {"name", jsonText(name)},
        {"video_desc", jsonText(videoDesc)},
        {"view_type", jsonText(viewType)},
        {"from_view_id", jsonText(fromViewID)},
        {"publish_status", jsonText(publishStatus)},
        {"published_at", jsonNullableText(publishedAt)},
        {"public", public_},
        {"allow_save", allowSave},
        {"sync_toutiao", syncToutiao},
        {"location", jsonNullableText(location)},
        {"topics", jsonNullableText(topics)},
        {"ats", jsonNullableText(ats)},
        {"event", jsonNullableText(event)},
        {"collection", jsonNullableText(collection)},
        {"ext_reading", jsonNullableText(extReading)},
        {"immediately_publish", immediatelyPublish},
        {"delay_at", jsonNullableText(delayAt)},
        {"cover_type", coverType},
        {"douyin_view_cookies", writePublishRecordList(viewDouyinCookies)},
        {"douyin_view_media", writePublishRecordList(viewDouyinMedia)},
    };
}

} // namespace mofan
