/*
 * Converts a call record between its struct and a JSON object, by the same keys in both
 * directions. Reading demands each key, while writing puts out every field, so a written record
 * has the members the reader asks for.
 */
#include "core/api/stream/tdwim_ai_card_call_record.h"

#include "records/json_read.h"

namespace mofan {

TDWIMAiCardCallRecord callRecordFromJson(const Json& o)
{
    // A read that throws abandons the half-filled record, so the caller gets a whole record or
    // none.
    TDWIMAiCardCallRecord r;
    r.id = requireText(o, "id");
    r.userId = requireText(o, "user_id");
    r.cardId = requireText(o, "card_id");
    r.status = requireText(o, "status");
    r.theme = requireText(o, "theme");
    r.like = requireWholeNumber(o, "like");
    r.validGenerateChars = requireWholeNumber(o, "valid_generate_chars");
    r.finalDeductionPower = requireDouble(o, "final_deduction_power");
    r.rawRequest = requireText(o, "raw_request");
    r.rawResponse = requireText(o, "raw_response");
    r.createdAt = requireText(o, "created_at");
    return r;
}

Json callRecordToJson(const TDWIMAiCardCallRecord& r)
{
    Json o = Json::object();
    // These keys must match the ones in callRecordFromJson: a key renamed on one side alone makes
    // the read fail.
    o["id"] = jsonText(r.id);
    o["user_id"] = jsonText(r.userId);
    o["card_id"] = jsonText(r.cardId);
    o["status"] = jsonText(r.status);
    o["theme"] = jsonText(r.theme);
    o["like"] = r.like;
    o["valid_generate_chars"] = r.validGenerateChars;
    o["final_deduction_power"] = jsonReal(r.finalDeductionPower);
    o["raw_request"] = jsonText(r.rawRequest);
    o["raw_response"] = jsonText(r.rawResponse);
    o["created_at"] = jsonText(r.createdAt);
    return o;
}

} // namespace mofan
