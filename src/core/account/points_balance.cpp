/*
 * Reads and writes the balance under one key, "power", so both directions must change together.
 */
#include "core/account/points_balance.h"

#include "records/json_read.h"

namespace mofan {

PointsBalance PointsBalance::fromJson(const Json& json)
{
    return PointsBalance{optionalDouble(json, "power").valueOr(0.0)};
}

Json PointsBalance::toJson() const
{
    Json json = Json::object();
    json["power"] = jsonReal(power);
    return json;
}

} // namespace mofan
