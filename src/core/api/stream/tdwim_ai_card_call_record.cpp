#include "core/api/stream/tdwim_ai_card_call_record.h"

#include "records/json_read.h"

#include <cmath>
#include <limits>

namespace mofan {

namespace {

qint64 integerPart(const Json& object, const char* key)
{
    if (const Json* value = findMember(object, key); value && value->is_number_integer() && !value->is_number_unsigned())
        return requireInt(object, key);
    const double n = std::trunc(requireDouble(object, key));
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (n >= limit)
        return std::numeric_limits<qint64>::max();
    if (n < -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(n);
}

} // namespace

TDWIMAiCardCallRecord callRecordFromJson(const Json& o)
{
    TDWIMAiCardCallRecord r;
    r.id = requireText(o, "id");
    r.userId = requireText(o, "user_id");
    r.cardId = requireText(o, "card_id");
    r.status = requireText(o, "status");
    r.theme = requireText(o, "theme");
    r.like = integerPart(o, "like");
    r.validGenerateChars = integerPart(o, "valid_generate_chars");
    r.finalDeductionPower = requireDouble(o, "final_deduction_power");
    r.rawRequest = requireText(o, "raw_request");
    r.rawResponse = requireText(o, "raw_response");
    r.createdAt = requireText(o, "created_at");
    return r;
}

} // namespace mofan
