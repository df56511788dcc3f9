/*
 * Reads a creation record from either of two JSON forms and writes it back as Json. Both public
 * readers first check that they hold an object, then run the same template, so the rules for the
 * keys are stated once. Where the two forms need different calls, an overload or a compile-time
 * branch picks the right one. Nested call records and pictures are left to their own readers and
 * writers, while attachments are handled here.
 */
#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"

#include "records/json_dom_read.h"

#include <type_traits>

namespace mofan {

namespace {

// The value, which must be an object; otherwise the problem is raised under
// the key.
template <class Value>
const Value& ragCreationObject(const Value& o, const char* key, const char* problem)
{
    // Only the branch that fits Value is compiled, so each can use calls that the other parser's
    // type lacks.
    bool object = false;
    if constexpr (std::is_same_v<Value, Json>)
        object = o.is_object();
    else
        object = o.type() == simdjson::dom::element_type::OBJECT;
    if (!object)
        throw JsonReadError(key, problem);
    // The same reference comes back, so the check can wrap an argument in place; the result lives
    // no longer than the value passed in.
    return o;
}

// An element of "attachments" or "generation_images" must be an object.
constexpr const char* kRagCreationListElementProblem = "holds an element that is not an object";

// This and the next three functions are overload pairs that let readRagCreation stay the same for
// both forms: the type of the nested value decides which one runs.
TDWIMAiCardCallRecord ragCreationCallRecord(const Json& object)
{
    return callRecordFromJson(object);
}

TDWIMAiCardCallRecord ragCreationCallRecord(simdjson::dom::element object)
{
    // The call record's reader takes only Json, so this one subtree is converted first; the rest
    // of the creation is read straight from the parsed element.
    return callRecordFromJson(jsonOfElement(object));
}

TDWIMAiRagCreationImage ragCreationImage(const Json& object)
{
    return ragCreationImageFromJson(object);
}

TDWIMAiRagCreationImage ragCreationImage(simdjson::dom::element object)
{
    return ragCreationImageFromJson(jsonOfElement(object));
}

// Shared by the public attachment reader and the list inside a creation, so both apply the same
// rules. The caller must already have checked that the value is an object.
template <class Value>
TDWIMAiRagCreationAttachment readRagCreationAttachment(const Value& o)
{
    TDWIMAiRagCreationAttachment r;
    r.id = requireText(o, "id");
    r.userId = optionalText(o, "user_id");
    r.ragCreationId = optionalText(o, "rag_creation_id");
    // The member names differ from the keys here: resourceType comes from "media_type" and
    // resourceURL from "media_url", and the writer below has to use the same pairs.
    r.resourceType = requireText(o, "media_type");
    r.resourceURL = requireText(o, "media_url");
    r.createdAt = optionalText(o, "created_at");
    return r;
}

// Fills the record key by key; the first value of a wrong kind throws, so no half-read creation
// reaches the caller. A new member needs a line here and one in ragCreationToJson, or it is lost
// when a record is read and written back.
template <class Value>
TDWIMAiRagCreation readRagCreation(const Value& o)
{
    TDWIMAiRagCreation r;
    r.id = requireText(o, "id");
    r.userId = optionalText(o, "user_id");
    r.callRecordID = optionalText(o, "call_record_id");
    r.status = optionalText(o, "status");
    r.creationMode = optionalText(o, "creation_mode");
    r.originalTheme = optionalText(o, "original_theme");
    r.optimizeTheme = optionalText(o, "optimize_theme");
    r.pixabayImages = optionalText(o, "pixabay_images");
    r.outputText = optionalText(o, "output_text");
    r.reEditorText = optionalText(o, "re_editor_text");
    r.pixabaySearchCount = optionalWholeNumber(o, "pixabay_search_count");
    r.pixabayVideos = optionalText(o, "pixabay_videos");
    r.pixabaySearchVideoCount = optionalWholeNumber(o, "pixabay_search_video_count");
    r.contexts = optionalText(o, "contexts");
    r.optimizeContexts = optionalText(o, "optimize_contexts");
    r.createdAt = optionalText(o, "created_at");
    r.charts = optionalText(o, "charts");
    r.chartsCreateCount = optionalWholeNumber(o, "charts_create_count");
    r.aiScore = optionalWholeNumber(o, "ai_score");
    r.chartCallRecordID = optionalText(o, "chart_call_record_id");
    r.scoreCharts = optionalText(o, "score_charts");
    r.scoreChartsCreateCount = optionalWholeNumber(o, "score_charts_create_count");
    r.scoreChartCallRecordID = optionalText(o, "score_chart_call_record_id");
    r.enableImageGeneration = optionalBool(o, "enable_image_generation");
    if (const auto callRecord = optionalObject(o, "call_record"))
        r.callRecord = ragCreationCallRecord(*callRecord);
    // An absent or null list skips the block and leaves the member absent, while an empty list
    // gives a present list with no entries.
    if (const auto attachments = optionalList(o, "attachments")) {
        QList<TDWIMAiRagCreationAttachment> list;
        list.reserve(qsizetype(attachments->size()));
        // Each element is checked before it is read, so a list such as [{...}, 5] fails under the
        // key "attachments" and not under a key of the element.
        for (const auto& item : *attachments)
            list.append(readRagCreationAttachment(ragCreationObject(item, "attachments", kRagCreationListElementProblem)));
        r.attachments = std::move(list);
    }
    // Works as for the attachments, except that the elements go through the overloads above, since
    // the picture has a reader of its own.
    if (const auto images = optionalList(o, "generation_images")) {
        QList<TDWIMAiRagCreationImage> list;
        list.reserve(qsizetype(images->size()));
        for (const auto& item : *images)
            list.append(ragCreationImage(ragCreationObject(item, "generation_images", kRagCreationListElementProblem)));
        r.images = std::move(list);
    }
    return r;
}

} // namespace

TDWIMAiRagCreation ragCreationFromJson(const Json& object)
{
    return readRagCreation(ragCreationObject(object, "creation", "is not an object"));
}

TDWIMAiRagCreation ragCreationFromDom(const simdjson::dom::element& object)
{
    return readRagCreation(ragCreationObject(object, "creation", "is not an object"));
}

// The counterpart of readRagCreation: each key it reads is written here, and since absent members
// become null, which the reader takes as absent, they survive the round trip.
Json ragCreationToJson(const TDWIMAiRagCreation& r)
{
    Json o = Json::object();
    o["id"] = jsonText(r.id);
    o["user_id"] = jsonNullableText(r.userId);
    o["call_record_id"] = jsonNullableText(r.callRecordID);
    o["status"] = jsonNullableText(r.status);
    o["creation_mode"] = jsonNullableText(r.creationMode);
    o["original_theme"] = jsonNullableText(r.originalTheme);
    o["optimize_theme"] = jsonNullableText(r.optimizeTheme);
    o["pixabay_images"] = jsonNullableText(r.pixabayImages);
    o["output_text"] = jsonNullableText(r.outputText);
    o["re_editor_text"] = jsonNullableText(r.reEditorText);
    o["pixabay_search_count"] = jsonNullable(r.pixabaySearchCount);
    o["pixabay_videos"] = jsonNullableText(r.pixabayVideos);
    o["pixabay_search_video_count"] = jsonNullable(r.pixabaySearchVideoCount);
    o["contexts"] = jsonNullableText(r.contexts);
    o["optimize_contexts"] = jsonNullableText(r.optimizeContexts);
    o["created_at"] = jsonNullableText(r.createdAt);
    o["charts"] = jsonNullableText(r.charts);
    o["charts_create_count"] = jsonNullable(r.chartsCreateCount);
    o["ai_score"] = jsonNullable(r.aiScore);
    o["chart_call_record_id"] = jsonNullableText(r.chartCallRecordID);
    o["score_charts"] = jsonNullableText(r.scoreCharts);
    o["score_charts_create_count"] = jsonNullable(r.scoreChartsCreateCount);
    o["score_chart_call_record_id"] = jsonNullableText(r.scoreChartCallRecordID);
    o["enable_image_generation"] = jsonNullable(r.enableImageGeneration);
    o["call_record"] = r.callRecord ? callRecordToJson(*r.callRecord) : Json();
    // Starts out as null and turns into an array only if the list is present, so an absent list is
    // written as null and an empty one as [].
    Json attachments;
    if (r.attachments) {
        attachments = Json::array();
        for (const TDWIMAiRagCreationAttachment& attachment : *r.attachments)
            attachments.push_back(ragCreationAttachmentToJson(attachment));
    }
    o["attachments"] = std::move(attachments);
    Json images;
    if (r.images) {
        images = Json::array();
        for (const TDWIMAiRagCreationImage& image : *r.images)
            images.push_back(ragCreationImageToJson(image));
    }
    o["generation_images"] = std::move(images);
    return o;
}

TDWIMAiRagCreationAttachment ragCreationAttachmentFromJson(const Json& object)
{
    return readRagCreationAttachment(ragCreationObject(object, "attachment", "is not an object"));
}

Json ragCreationAttachmentToJson(const TDWIMAiRagCreationAttachment& r)
{
    Json o = Json::object();
    o["id"] = jsonText(r.id);
    o["user_id"] = jsonNullableText(r.userId);
    o["rag_creation_id"] = jsonNullableText(r.ragCreationId);
    // The keys are those the reader expects, not the "resource_type" and "resource_url" sent when
    // an attachment is added.
    o["media_type"] = jsonText(r.resourceType);
    o["media_url"] = jsonText(r.resourceURL);
    o["created_at"] = jsonNullableText(r.createdAt);
    return o;
}

} // namespace mofan
