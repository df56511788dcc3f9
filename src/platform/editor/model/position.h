#pragma once
// A place in the document: a block path and an offset (UTF-16 code units)
// into that block's plain text.
#include "platform/editor/model/path.h"
#include "records/json.h"

#include <optional>

namespace mofan {

struct Position {
    Path path;
    int offset = 0;

    bool operator==(const Position&) const = default;

    // "Position(path: [3], offset: 0)"
    QString toString() const;
    Json toJson() const;
    // Nothing when `json` is not {"path": [integers], "offset": integer}.
    static std::optional<Position> fromJson(const Json& json);
};

// Document order: path first, then offset.
int comparePositions(const Position& a, const Position& b);

} // namespace mofan
