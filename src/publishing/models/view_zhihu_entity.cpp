#include "publishing/models/view_zhihu_entity.h"

#include "publishing/models/publish_record_json.h"

namespace mofan {

ViewZhihuMedia ViewZhihuMedia::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewZhihuMedia");
    ViewZhihuMedia media;
    media.id = requireText(json, "id");
    media.uuid = requireText(json, "uuid");
    media.zhihuViewID = requireText(json, "zhihu_view_id");
    media.mediaType = requireText(json, "media_type");
    media.mediaURL = requireText(json, "media_url");
    media.description = requireText(json, "description");
    media.sortOrder = requireWholeNumber(json, "sort_order");
    return media;
}

Json ViewZhihuMedia::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"uuid", jsonText(uuid)},
        {"zhihu_view_id", jsonText(zhihuViewID)},
        {"media_type", jsonText(mediaType)},
        {"media_url", jsonText(mediaURL)},
        {"description", jsonText(description)},
        {"sort_order", sortOrder},
    };
}

ViewZhihuCookieEntity ViewZhihuCookieEntity::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewZhihuCookieEntity");
    ViewZhihuCookieEntity account;
    account.id = requireText(json, "id");
    account.fromCookieID = requireText(json, "from_cookie_id");
    account.zhihuViewID = requireText(json, "zhihu_view_id");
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

Json ViewZhihuCookieEntity::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"from_cookie_id", jsonText(fromCookieID)},
        {"zhihu_view_id", jsonText(zhihuViewID)},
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

ViewZhihuEntity ViewZhihuEntity::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewZhihuEntity");
    ViewZhihuEntity record;
    record.id = requireText(json, "id");
    record.name = requireText(json, "name");
    record.viewType = requireText(json, "view_type");
    record.cover = requireText(json, "cover");
    record.publishContent = requireText(json, "publish_content");
    record.fromViewID = requireText(json, "from_view_id");
    record.bindTopics = requireText(json, "bind_topics");
    record.creationDeclare = requireText(json, "creation_declare");
    record.publishStatus = requireText(json, "publish_status");
    record.publishedAt = optionalText(json, "published_at");
    record.coverType = requireWholeNumber(json, "cover_type");
    record.event = optionalText(json, "event");
    record.viewZhihuCookies = readPublishRecordList<ViewZhihuCookieEntity>(json, "zhihu_view_cookies");
    record.viewZhihuMedia = readPublishRecordList<ViewZhihuMedia>(json, "zhihu_view_media");
    return record;
}

Json ViewZhihuEntity::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"name", jsonText(name)},
        {"view_type", jsonText(viewType)},
        {"cover", jsonText(cover)},
        {"publish_content", jsonText(publishContent)},
        {"from_view_id", jsonText(fromViewID)},
        {"bind_topics", jsonText(bindTopics)},
        {"creation_declare", jsonText(creationDeclare)},
        {"publish_status", jsonText(publishStatus)},
        {"published_at", jsonNullableText(publishedAt)},
        {"cover_type", coverType},
        {"event", jsonNullableText(event)},
        {"zhihu_view_cookies", writePublishRecordList(viewZhihuCookies)},
        {"zhihu_view_media", writePublishRecordList(viewZhihuMedia)},
    };
}

} // namespace mofan
