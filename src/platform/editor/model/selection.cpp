/*
 * Writes a selection as its two positions and reads it back through Position. Direction survives
 * the round trip, because a start lying after the end is not swapped.
 */
#include "platform/editor/model/selection.h"

namespace mofan {

QString Selection::toString() const
{
    return QStringLiteral("Selection(start: %1, end: %2)").arg(start.toString(), end.toString());
}

Json Selection::toJson() const
{
    Json json = Json::object();
    json["start"] = start.toJson();
    json["end"] = end.toJson();
    return json;
}

std::optional<Selection> Selection::fromJson(const Json& json)
{
    if (!json.is_object() || !json.contains("start") || !json.contains("end"))
        return std::nullopt;
    auto start = Position::fromJson(json.at("start"));
    auto end = Position::fromJson(json.at("end"));
    // One unreadable end discards the whole selection, never leaving half of it.
    if (!start || !end)
        return std::nullopt;
    return Selection{*start, *end};
}

} // namespace mofan
