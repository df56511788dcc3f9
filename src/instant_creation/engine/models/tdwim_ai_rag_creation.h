#pragma once
// One instant creation as the server keeps it: the history pages, a
// creation's detail, the "RagCreation:" line that ends a run and the planned
// task runner all hand out this record. Several members are JSON texts that
// the records beside this one read (sources, Pixabay hits, charts).
#include "ai_editing/image/tdwim_ai_rag_creation_image.h"
#include "core/api/stream/tdwim_ai_card_call_record.h"
#include "records/json_fwd.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace simdjson::dom {
class element;
}

namespace mofan {

// Media the user attached to a creation. Adding one sends "resource_type"
// and "resource_url"; the record read back carries "media_type" and
// "media_url".
struct TDWIMAiRagCreationAttachment {
    QString id;
    Nullable<QString> userId;
    Nullable<QString> ragCreationId;
    QString resourceType;
    QString resourceURL;
    Nullable<QString> createdAt;
};
MOFAN_RECORD(TDWIMAiRagCreationAttachment, id, userId, ragCreationId, resourceType, resourceURL, createdAt)

struct TDWIMAiRagCreation {
    QString id; // a decimal number in text form; the history pages by it
    Nullable<QString> userId;
    Nullable<QString> callRecordID;
    Nullable<QString> status;
    Nullable<QString> creationMode; // "normal" or "pro"
    Nullable<QString> originalTheme;
    Nullable<QString> optimizeTheme;
    Nullable<QString> pixabayImages; // JSON text: Pixabay image hits
    Nullable<QString> outputText;
    Nullable<QString> reEditorText; // present and not empty: the user edited the article
    Nullable<std::int64_t> pixabaySearchCount;
    Nullable<QString> pixabayVideos; // JSON text: Pixabay video hits
    Nullable<std::int64_t> pixabaySearchVideoCount;
    Nullable<QString> contexts; // kept and written back, never read here
    Nullable<QString> optimizeContexts; // JSON text: SearchContext list
    Nullable<QString> createdAt;
    Nullable<QString> charts; // JSON text: chart elements
    Nullable<std::int64_t> chartsCreateCount;
    Nullable<std::int64_t> aiScore; // percent; -1 while not scored
    Nullable<QString> chartCallRecordID;
    Nullable<QString> scoreCharts; // JSON text: chart elements
    Nullable<std::int64_t> scoreChartsCreateCount;
    Nullable<QString> scoreChartCallRecordID;
    Nullable<bool> enableImageGeneration;
    Nullable<TDWIMAiCardCallRecord> callRecord;
    Nullable<QList<TDWIMAiRagCreationAttachment>> attachments;
    Nullable<QList<TDWIMAiRagCreationImage>> images; // "generation_images"
};
MOFAN_RECORD(TDWIMAiRagCreation, id, userId, callRecordID, status, creationMode, originalTheme, optimizeTheme,
             pixabayImages, outputText, reEditorText, pixabaySearchCount, pixabayVideos, pixabaySearchVideoCount,
             contexts, optimizeContexts, createdAt, charts, chartsCreateCount, aiScore, chartCallRecordID,
             scoreCharts, scoreChartsCreateCount, scoreChartCallRecordID, enableImageGeneration, callRecord,
             attachments, images)

// Strict about kinds: a text member holds a text or null, a count any number
// or null (its integer part is kept), "enable_image_generation" a flag or
// null, "call_record" an object or null, "attachments" and
// "generation_images" a list of objects or null; "id" must be a text. Any
// other shape throws JsonReadError (a call record's own reader may throw it
// too). A missing or null member is absent.
TDWIMAiRagCreation ragCreationFromJson(const Json& object);
// The same rules for an element of a parsed reply (records/json_dom.h).
TDWIMAiRagCreation ragCreationFromDom(const simdjson::dom::element& object);
// The 27 keys in order, absent ones as null.
Json ragCreationToJson(const TDWIMAiRagCreation& creation);

// "id", "media_type" and "media_url" must be texts; the others texts or null.
TDWIMAiRagCreationAttachment ragCreationAttachmentFromJson(const Json& object);
// The six keys in order, absent ones as null.
Json ragCreationAttachmentToJson(const TDWIMAiRagCreationAttachment& attachment);

} // namespace mofan
