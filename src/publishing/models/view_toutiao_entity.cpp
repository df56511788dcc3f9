#include "publishing/models/view_toutiao_entity.h"

#include "publishing/models/publish_record_json.h"

namespace mofan {

ViewToutiaoMedia ViewToutiaoMedia::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewToutiaoMedia");
    ViewToutiaoMedia media;
    media.id = requireText(json, "id");
    media.uuid = requireText(json, "uuid");
    media.toutiaoViewID = requireText(json, "toutiao_view_id");
    media.mediaType = requireText(json, "media_type");
    media.mediaURL = requireText(json, "media_url");
    media.description = requireText(json, "description");
    media.sortOrder = requireWholeNumber(json, "sort_order");
    return media;
}

Json ViewToutiaoMedia::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"uuid", jsonText(uuid)},
        {"toutiao_view_id", jsonText(toutiaoViewID)},
        {"media_type", jsonText(mediaType)},
        {"media_url", jsonText(mediaURL)},
        {"description", jsonText(description)},
        {"sort_order", sortOrder},
    };
}

ViewToutiaoCookieEntity ViewToutiaoCookieEntity::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewToutiaoCookieEntity");
    ViewToutiaoCookieEntity account;
    account.id = requireText(json, "id");
    account.fromCookieID = requireText(json, "from_cookie_id");
    account.toutiaoViewID = requireText(json, "toutiao_view_id");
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

Json ViewToutiaoCookieEntity::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"from_cookie_id", jsonText(fromCookieID)},
        {"toutiao_view_id", jsonText(toutiaoViewID)},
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

ViewToutiaoEntity ViewToutiaoEntity::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewToutiaoEntity");
    ViewToutiaoEntity record;
    record.id = requireText(json, "id");
    record.pcgID = requireWholeNumber(json, "pcg_id");
    record.name = requireText(json, "name");
    record.content = requireText(json, "content");
    record.viewType = requireText(json, "view_type");
    record.fromViewID = requireText(json, "from_view_id");
    record.publishStatus = requireText(json, "publish_status");
    record.publishedAt = optionalText(json, "published_at");
    record.extra = optionalText(json, "extra");
    record.location = optionalText(json, "location");
    record.syncWeiToutiao = optionalWholeNumber(json, "sync_wei_toutiao");
    record.activityTag = optionalWholeNumber(json, "activity_tag");
    record.creationDeclare = optionalText(json, "creation_declare");
    record.timerStatus = optionalWholeNumber(json, "timer_status");
    record.articleAdType = optionalWholeNumber(json, "article_ad_type");
    record.claimOrigin = optionalWholeNumber(json, "claim_origin");
    record.claimExclusive = optionalWholeNumber(json, "claim_exclusive");
    record.timerTime = optionalText(json, "timer_time");
    record.coverType = requireWholeNumber(json, "cover_type");
    record.viewToutiaoCookies = readPublishRecordList<ViewToutiaoCookieEntity>(json, "toutiao_view_cookies");
    record.viewToutiaoMedia = readPublishRecordList<ViewToutiaoMedia>(json, "toutiao_view_media");
    return record;
}

Json ViewToutiaoEntity::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"pcg_id", pcgID},
        {"name", jsonText(name)},
        {"content", jsonText(content)},
        {"view_type", jsonText(viewType)},
        {"from_view_id", jsonText(fromViewID)},
        {"publish_status", jsonText(publishStatus)},
        {"published_at", jsonNullableText(publishedAt)},
        {"extra", jsonNullableText(extra)},
        {"location", jsonNullableText(location)},
        {"sync_wei_toutiao", jsonNullable(syncWeiToutiao)},
        {"activity_tag", jsonNullable(activityTag)},
        {"creation_declare", jsonNullableText(creationDeclare)},
        {"timer_status", jsonNullable(timerStatus)},
        {"article_ad_type", jsonNullable(articleAdType)},
        {"claim_origin", jsonNullable(claimOrigin)},
        {"claim_exclusive", jsonNullable(claimExclusive)},
        {"timer_time", jsonNullableText(timerTime)},
        {"cover_type", coverType},
        {"toutiao_view_cookies", writePublishRecordList(viewToutiaoCookies)},
        {"toutiao_view_media", writePublishRecordList(viewToutiaoMedia)},
    };
}

} // namespace mofan
