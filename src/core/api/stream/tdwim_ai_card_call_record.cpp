#include "core/api/stream/tdwim_ai_card_call_record.h"

#include "records/json_read.h"

namespace mofan {

TDWIMAiCardCallRecord callRecordFromJson(const Json& o)
{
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

} // namespace mofan
