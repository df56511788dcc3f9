#include "publishing/models/view_kuaishou_entity.h"

#include "publishing/models/publish_record_json.h"

namespace mofan {

ViewKuaishouMedia ViewKuaishouMedia::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewKuaishouMedia");
    ViewKuaishouMedia media;
    media.id = requireText(json, "id");
    media.uuid = requireText(json, "uuid");
    media.kuaishouViewID = requireText(json, "kuaishou_view_id");
    media.mediaType = requireText(json, "media_type");
    media.mediaURL = requireText(json, "media_url");
    media.description = requireText(json, "description");
    media.sortOrder = requireWholeNumber(json, "sort_order");
    media.extra = optionalText(json, "extra");
    return media;
}

Json ViewKuaishouMedia::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"uuid", jsonText(uuid)},
        {"kuaishou_view_id", jsonText(kuaishouViewID)},
        {"media_type", jsonText(mediaType)},
        {"media_url", jsonText(mediaURL)},
        {"description", jsonText(description)},
        {"sort_order", sortOrder},
        {"extra", jsonNullableText(extra)},
    };
}

ViewKuaishouCookieEntity ViewKuaishouCookieEntity::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewKuaishouCookieEntity");
    ViewKuaishouCookieEntity account;
    account.id = requireText(json, "id");
    account.fromCookieID = requireText(json, "from_cookie_id");
    account.kuaishouViewID = requireText(json, "kuaishou_view_id");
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

Json ViewKuaishouCookieEntity::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"from_cookie_id", jsonText(fromCookieID)},
        {"kuaishou_view_id", jsonText(kuaishouViewID)},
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

ViewKuaishouEntity ViewKuaishouEntity::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewKuaishouEntity");
    ViewKuaishouEntity record;
    record.id = requireText(json, "id");
    record.pcgID = requireWholeNumber(json, "pcg_id");
    record.name = requireText(json, "name");
    record.videoDesc = requireText(json, "video_desc");
    record.viewType = requireText(json, "view_type");
    record.fromViewID = requireText(json, "from_view_id");
    record.publishStatus = requireText(json, "publish_status");
    record.publishedAt = optionalText(json, "published_at");
    record.visibilityType = optionalWholeNumber(json, "visibility_type");
    record.location = optionalText(json, "location");
    record.topics = optionalText(json, "topics");
    record.ats = optionalText(json, "ats");
    record.music = optionalText(json, "music");
    record.domain = optionalText(json, "domain");
    record.goods = optionalText(json, "goods");
    record.individualize = optionalText(json, "individualize");
    record.collection = optionalText(json, "collection");
    record.immediatelyPublish = requireBool(json, "immediately_publish");
    record.delayAt = optionalText(json, "delay_at");
    record.coverType = requireWholeNumber(json, "cover_type");
    record.viewKuaishouCookies = readPublishRecordList<ViewKuaishouCookieEntity>(json, "kuaishou_view_cookies");
    record.viewKuaishouMedia = readPublishRecordList<ViewKuaishouMedia>(json, "kuaishou_view_media");
    return record;
}

Json ViewKuaishouEntity::toJson() const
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
        {"visibility_type", jsonNullable(visibilityType)},
        {"location", jsonNullableText(location)},
        {"topics", jsonNullableText(topics)},
        {"ats", jsonNullableText(ats)},
        {"music", jsonNullableText(music)},
        {"domain", jsonNullableText(domain)},
        {"goods", jsonNullableText(goods)},
        {"individualize", jsonNullableText(individualize)},
        {"collection", jsonNullableText(collection)},
        {"immediately_publish", immediatelyPublish},
        {"delay_at", jsonNullableText(delayAt)},
        {"cover_type", coverType},
        {"kuaishou_view_cookies", writePublishRecordList(viewKuaishouCookies)},
        {"kuaishou_view_media", writePublishRecordList(viewKuaishouMedia)},
    };
}

} // namespace mofan
