/*
 * Converts the Douyin pending-publish record, with its media items and bound accounts, from JSON
 * to structs and back. The outer record spells out its keys in both directions, so a new field
 * needs a line in fromJson and one in toJson. Its two lists go element by element through the
 * nested types, which share their key handling with the other platforms and differ in the record
 * id's key and member.
 */
#include "publishing/models/view_douyin_entity.h"

#include "publishing/models/publish_record_json.h"

namespace mofan {

ViewDouyinMedia ViewDouyinMedia::fromJson(const Json& json)
{
    // ViewDouyinMedia has an `extra` member, which switches on the optional "extra" key in the
    // shared reader and writer.
    return readPublishMediaRecord<ViewDouyinMedia>(json, "ViewDouyinMedia", "douyin_view_id", &ViewDouyinMedia::douyinViewID);
}

Json ViewDouyinMedia::toJson() const
{
    return writePublishMediaRecord(*this, "douyin_view_id", &ViewDouyinMedia::douyinViewID);
}

ViewDouyinCookieEntity ViewDouyinCookieEntity::fromJson(const Json& json)
{
    return readBoundAccountRecord<ViewDouyinCookieEntity>(json, "ViewDouyinCookieEntity", "douyin_view_id", &ViewDouyinCookieEntity::douyinViewID);
}

Json ViewDouyinCookieEntity::toJson() const
{
    return writeBoundAccountRecord(*this, "douyin_view_id", &ViewDouyinCookieEntity::douyinViewID);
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
    // These three are whole numbers, while "immediately_publish" below is a bool. Changing one of
    // them to bool means changing the member, this read and the type that toJson sends back.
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
    // Each list element is checked to be an object before its own fromJson runs, so a stray text
    // in this list is reported under "douyin_view_cookies", not under "ViewDouyinCookieEntity".
    record.viewDouyinCookies = readPublishRecordList<ViewDouyinCookieEntity>(json, "douyin_view_cookies");
    record.viewDouyinMedia = readPublishRecordList<ViewDouyinMedia>(json, "douyin_view_media");
    return record;
}

Json ViewDouyinEntity::toJson() const
{
    // An optional key that was missing on reading comes back as null: input without "delay_at"
    // yields "delay_at": null. Keys that fromJson doesn't read are not carried over.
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
