/*
 * Converts positions to text and JSON and back, and orders them. Reading checks the shape first
 * and then the range of each number, and any failure yields no position rather than a partly
 * filled one. Negative numbers within int range are accepted, and nothing here checks that the
 * block exists.
 */
#include "platform/editor/model/position.h"

#include <climits>
#include <cstdint>

namespace mofan {

QString Position::toString() const
{
    return QStringLiteral("Position(path: %1, offset: %2)").arg(pathToString(path)).arg(offset);
}

Json Position::toJson() const
{
    Json json = Json::object();
    json["path"] = path;
    json["offset"] = offset;
    return json;
}

std::optional<Position> Position::fromJson(const Json& json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto path = json.find("path");
    const auto offset = json.find("offset");
    if (path == json.end() || !path->is_array() || offset == json.end() || !offset->is_number_integer())
        return std::nullopt;
    // An index or offset an int cannot hold reads as no position.
    const auto asInt = [](const Json& value) -> std::optional<int> {
        // Unsigned values are compared as 64-bit unsigned, since a huge one read as signed could
        // turn negative and slip through; 2147483648 is refused.
        if (value.is_number_unsigned())
            return value.get<std::uint64_t>() <= std::uint64_t(INT_MAX) ? std::optional<int>(value.get<int>()) : std::nullopt;
        // The elements of "path" have had no type check yet, so a 1.5 or a string among them is
        // rejected here.
        if (!value.is_number_integer() || value.get<std::int64_t>() < INT_MIN || value.get<std::int64_t>() > INT_MAX)
            return std::nullopt;
        return value.get<int>();
    };
    Position position;
    for (const auto& index : *path) {
        const auto at = asInt(index);
        if (!at)
            return std::nullopt;
        position.path.push_back(*at);
    }
    const auto at = asInt(*offset);
    if (!at)
        return std::nullopt;
    position.offset = *at;
    return position;
}

int comparePositions(const Position& a, const Position& b)
{
    // Offsets decide only within one block: [0] at 9 comes before [1] at 0.
    if (const int byPath = comparePaths(a.path, b.path); byPath != 0)
        return byPath;
    if (a.offset == b.offset)
        return 0;
    return a.offset < b.offset ? -1 : 1;
}

} // namespace mofan
