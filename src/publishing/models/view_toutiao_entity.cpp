#include "publishing/models/view_toutiao_entity.h"

#include "publishing/models/publish_record_json.h"

namespace mofan {

ViewToutiaoMedia ViewToutiaoMedia::fromJson(const Json& json)
{
    return readPublishMediaRecord<ViewToutiaoMedia>(json, "ViewToutiaoMedia", "toutiao_view_id", &ViewToutiaoMedia::toutiaoViewID);
}

Json ViewToutiaoMedia::toJson() const
{
    return writePublishMediaRecord(*this, "toutiao_view_id", &ViewToutiaoMedia::toutiaoViewID);
}

ViewToutiaoCookieEntity ViewToutiaoCookieEntity::fromJson(const Json& json)
{
    return readBoundAccountRecord<ViewToutiaoCookieEntity>(json, "ViewToutiaoCookieEntity", "toutiao_view_id", &ViewToutiaoCookieEntity::toutiaoViewID);
}

Json ViewToutiaoCookieEntity::toJson() const
{
    return writeBoundAccountRecord(*this, "toutiao_view_id", &ViewToutiaoCookieEntity::toutiaoViewID);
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
