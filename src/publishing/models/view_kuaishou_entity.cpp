/*
 * Converts the Kuaishou pending-publish record, with its media items and bound accounts, from JSON
 * to structs and back. The outer fromJson checks for an object, fills a local record key by key
 * and reads the two nested lists last; an exception at any step leaves the caller without a
 * record. The nested types go through the shared templates, which take "kuaishou_view_id" and the
 * matching member as arguments.
 */
#include "publishing/models/view_kuaishou_entity.h"

#include "publishing/models/publish_record_json.h"

namespace mofan {

ViewKuaishouMedia ViewKuaishouMedia::fromJson(const Json& json)
{
    return readPublishMediaRecord<ViewKuaishouMedia>(json, "ViewKuaishouMedia", "kuaishou_view_id", &ViewKuaishouMedia::kuaishouViewID);
}

Json ViewKuaishouMedia::toJson() const
{
    return writePublishMediaRecord(*this, "kuaishou_view_id", &ViewKuaishouMedia::kuaishouViewID);
}

ViewKuaishouCookieEntity ViewKuaishouCookieEntity::fromJson(const Json& json)
{
    // The same key and member must be given to the writer below, or a written account could not be
    // read back. The account under "from_cookie" is read last and may be none.
    return readBoundAccountRecord<ViewKuaishouCookieEntity>(json, "ViewKuaishouCookieEntity", "kuaishou_view_id", &ViewKuaishouCookieEntity::kuaishouViewID);
}

Json ViewKuaishouCookieEntity::toJson() const
{
    return writeBoundAccountRecord(*this, "kuaishou_view_id", &ViewKuaishouCookieEntity::kuaishouViewID);
}

ViewKuaishouEntity ViewKuaishouEntity::fromJson(const Json& json)
{
    // Done before any key is read, so that a list or a text passed in is reported under the
    // record's name.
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
    // Unlike "cover_type", this number may be missing or null. None stays distinct from 0: a
    // missing key is written back as null, and 0 as 0.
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
    // The member names and the JSON keys order their words differently: viewKuaishouCookies goes
    // with "kuaishou_view_cookies", and viewKuaishouMedia with "kuaishou_view_media".
    record.viewKuaishouCookies = readPublishRecordList<ViewKuaishouCookieEntity>(json, "kuaishou_view_cookies");
    record.viewKuaishouMedia = readPublishRecordList<ViewKuaishouMedia>(json, "kuaishou_view_media");
    return record;
}

Json ViewKuaishouEntity::toJson() const
{
    // visibilityType goes through jsonNullable because it is an optional number; the optional
    // texts take jsonNullableText.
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
