/*
 * Converts the WeChat Channels pending-publish record, with its media items and bound accounts,
 * from JSON to structs and back. The outer record reads and writes its own keys, and passes its
 * two lists to the shared list helpers, which call the nested types' fromJson and toJson. Those in
 * turn use the shared templates with "shipinhao_view_id" as the record id's key.
 */
#include "publishing/models/view_shipinhao_entity.h"

#include "publishing/models/publish_record_json.h"

namespace mofan {

ViewShipinhaoMedia ViewShipinhaoMedia::fromJson(const Json& json)
{
    return readPublishMediaRecord<ViewShipinhaoMedia>(json, "ViewShipinhaoMedia", "shipinhao_view_id", &ViewShipinhaoMedia::shipinhaoViewID);
}

Json ViewShipinhaoMedia::toJson() const
{
    // Writes "extra" as well, as null when the media item has none, because ViewShipinhaoMedia has
    // that member.
    return writePublishMediaRecord(*this, "shipinhao_view_id", &ViewShipinhaoMedia::shipinhaoViewID);
}

ViewShipinhaoCookieEntity ViewShipinhaoCookieEntity::fromJson(const Json& json)
{
    return readBoundAccountRecord<ViewShipinhaoCookieEntity>(json, "ViewShipinhaoCookieEntity", "shipinhao_view_id", &ViewShipinhaoCookieEntity::shipinhaoViewID);
}

Json ViewShipinhaoCookieEntity::toJson() const
{
    return writeBoundAccountRecord(*this, "shipinhao_view_id", &ViewShipinhaoCookieEntity::shipinhaoViewID);
}

ViewShipinhaoEntity ViewShipinhaoEntity::fromJson(const Json& json)
{
    requirePublishRecordObject(json, "ViewShipinhaoEntity");
    ViewShipinhaoEntity record;
    record.id = requireText(json, "id");
    // Required, and read as a number among texts. If both this key and "cover_type" are missing,
    // the error is about this one, since it is read first.
    record.pcgID = requireWholeNumber(json, "pcg_id");
    record.name = requireText(json, "name");
    record.videoDesc = requireText(json, "video_desc");
    record.viewType = requireText(json, "view_type");
    record.fromViewID = requireText(json, "from_view_id");
    record.publishStatus = requireText(json, "publish_status");
    record.publishedAt = optionalText(json, "published_at");
    // From here to "ext_reading" the keys match those of ViewDouyinEntity, but this record has no
    // "public", "allow_save" or "sync_toutiao"; if the input holds them, they are dropped.
    record.location = optionalText(json, "location");
    record.topics = optionalText(json, "topics");
    record.ats = optionalText(json, "ats");
    record.event = optionalText(json, "event");
    record.collection = optionalText(json, "collection");
    record.extReading = optionalText(json, "ext_reading");
    record.immediatelyPublish = requireBool(json, "immediately_publish");
    record.delayAt = optionalText(json, "delay_at");
    record.coverType = requireWholeNumber(json, "cover_type");
    // Elements keep the order of the JSON list; "sort_order" is stored in each media item but not
    // used to sort them here.
    record.viewShipinhaoCookies = readPublishRecordList<ViewShipinhaoCookieEntity>(json, "shipinhao_view_cookies");
    record.viewShipinhaoMedia = readPublishRecordList<ViewShipinhaoMedia>(json, "shipinhao_view_media");
    return record;
}

Json ViewShipinhaoEntity::toJson() const
{
    // The keys must stay the same as in fromJson, so that a record written here can be read again.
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
