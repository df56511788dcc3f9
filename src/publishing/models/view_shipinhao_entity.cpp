#include "publishing/models/view_shipinhao_entity.h"

#include "publishing/models/publish_record_json.h"

namespace mofan {

ViewShipinhaoMedia ViewShipinhaoMedia::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewShipinhaoMedia");
    ViewShipinhaoMedia media;
    media.id = requireText(json, "id");
    media.uuid = requireText(json, "uuid");
    media.shipinhaoViewID = requireText(json, "shipinhao_view_id");
    media.mediaType = requireText(json, "media_type");
    media.mediaURL = requireText(json, "media_url");
    media.description = requireText(json, "description");
    media.sortOrder = requireWholeNumber(json, "sort_order");
    media.extra = optionalText(json, "extra");
    return media;
}

Json ViewShipinhaoMedia::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"uuid", jsonText(uuid)},
        {"shipinhao_view_id", jsonText(shipinhaoViewID)},
        {"media_type", jsonText(mediaType)},
        {"media_url", jsonText(mediaURL)},
        {"description", jsonText(description)},
        {"sort_order", sortOrder},
        {"extra", jsonNullableText(extra)},
    };
}

ViewShipinhaoCookieEntity ViewShipinhaoCookieEntity::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewShipinhaoCookieEntity");
    ViewShipinhaoCookieEntity account;
    account.id = requireText(json, "id");
    account.fromCookieID = requireText(json, "from_cookie_id");
    account.shipinhaoViewID = requireText(json, "shipinhao_view_id");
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

Json ViewShipinhaoCookieEntity::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"from_cookie_id", jsonText(fromCookieID)},
        {"shipinhao_view_id", jsonText(shipinhaoViewID)},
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

ViewShipinhaoEntity ViewShipinhaoEntity::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewShipinhaoEntity");
    ViewShipinhaoEntity record;
    record.id = requireText(json, "id");
    record.pcgID = requireWholeNumber(json, "pcg_id");
    record.name = requireText(json, "name");
    record.videoDesc = requireText(json, "video_desc");
    record.viewType = requireText(json, "view_type");
    record.fromViewID = requireText(json, "from_view_id");
    record.publishStatus = requireText(json, "publish_status");
    record.publishedAt = optionalText(json, "published_at");
    record.location = optionalText(json, "location");
    record.topics = optionalText(json, "topics");
    record.ats = optionalText(json, "ats");
    record.event = optionalText(json, "event");
    record.collection = optionalText(json, "collection");
    record.extReading = optionalText(json, "ext_reading");
    record.immediatelyPublish = requireBool(json, "immediately_publish");
    record.delayAt = optionalText(json, "delay_at");
    record.coverType = requireWholeNumber(json, "cover_type");
    record.viewShipinhaoCookies = readPublishRecordList<ViewShipinhaoCookieEntity>(json, "shipinhao_view_cookies");
    record.viewShipinhaoMedia = readPublishRecordList<ViewShipinhaoMedia>(json, "shipinhao_view_media");
    return record;
}

Json ViewShipinhaoEntity::toJson() const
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
        {"location", jsonNullableText(location)},
        {"topics", jsonNullableText(topics)},
        {"ats", jsonNullableText(ats)},
        {"event", jsonNullableText(event)},
        {"collection", jsonNullableText(collection)},
        {"ext_reading", jsonNullableText(extReading)},
        {"immediately_publish", immediatelyPublish},
        {"delay_at", jsonNullableText(delayAt)},
        {"cover_type", coverType},
        {"shipinhao_view_cookies", writePublishRecordList(viewShipinhaoCookies)},
        {"shipinhao_view_media", writePublishRecordList(viewShipinhaoMedia)},
    };
}

} // namespace mofan
