#pragma once
// The AI points ("积分") the signed-in user has left. Held as Ref<PointsBalance>
// by the states that show it, so a reloaded equal balance is still a change.
#include "records/json.h"
#include "records/record.h"

namespace mofan {

struct PointsBalance {
    double power = 0;

    // "power", any number; 0 when the key is missing or null. A member of
    // another kind throws JsonReadError.
    static PointsBalance fromJson(const Json& json);
    // {"power": value}
    Json toJson() const;
};
MOFAN_RECORD(PointsBalance, power)

} // namespace mofan
