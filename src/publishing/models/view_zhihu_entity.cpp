#include "publishing/models/view_zhihu_entity.h"

#include "publishing/models/publish_record_json.h"

namespace mofan {

ViewZhihuMedia ViewZhihuMedia::fromJson(const Json& json)
{
    return readPublishMediaRecord<ViewZhihuMedia>(json, "ViewZhihuMedia", "zhihu_view_id", &ViewZhihuMedia::zhihuViewID);
}

Json ViewZhihuMedia::toJson() const
{
    return writePublishMediaRecord(*this, "zhihu_view_id", &ViewZhihuMedia::zhihuViewID);
}

ViewZhihuCookieEntity ViewZhihuCookieEntity::fromJson(const Json& json)
{
    return readBoundAccountRecord<ViewZhihuCookieEntity>(json, "ViewZhihuCookieEntity", "zhihu_view_id", &ViewZhihuCookieEntity::zhihuViewID);
}

Json ViewZhihuCookieEntity::toJson() const
{
    return writeBoundAccountRecord(*this, "zhihu_view_id", &ViewZhihuCookieEntity::zhihuViewID);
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
