#pragma once
// A selection between two positions; collapsed (a caret) when both are equal.
// `start` is where the selection began, so it may lie after `end`.
#include "platform/editor/model/position.h"

namespace mofan {

struct Selection {
    Position start;
    Position end;

    static Selection collapsed(const Position& position) { return {position, position}; }
    // A range inside one block.
    static Selection single(const Path& path, int startOffset, int endOffset)
    {
        return {{path, startOffset}, {path, endOffset}};
    }

    bool operator==(const Selection&) const = default;

    bool isCollapsed() const { return start == end; }
    bool isSingleBlock() const { return start.path == end.path; }
    bool isBackward() const { return comparePositions(start, end) > 0; }
    // Start before end.
    Selection normalized() const { return isBackward() ? Selection{end, start} : *this; }

    // "Selection(start: Position(...), end: Position(...))"
    QString toString() const;
    Json toJson() const;
    static std::optional<Selection> fromJson(const Json& json);
};

} // namespace mofan
