#include "platform/editor/model/position.h"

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
    Position position;
    for (const auto& index : *path) {
        if (!index.is_number_integer())
            return std::nullopt;
        position.path.push_back(index.get<int>());
    }
    position.offset = offset->get<int>();
    return position;
}

int comparePositions(const Position& a, const Position& b)
{
    if (const int byPath = comparePaths(a.path, b.path); byPath != 0)
        return byPath;
    if (a.offset == b.offset)
        return 0;
    return a.offset < b.offset ? -1 : 1;
}

} // namespace mofan
