#pragma once
// The runs of one line that a diff row draws: consecutive items of one status
// merged into one text.
#include "file_compare/models/line_diff.h"

#include <QList>
#include <QString>

#include <span>

namespace mofan {

struct DiffSegment {
    QString text;
    DiffBlockType status = DiffBlockType::unchanged;
    friend bool operator==(const DiffSegment&, const DiffSegment&) = default;
};

// Line-start and padding items add no text, and a change of status met while
// nothing is gathered yet starts no segment: [ls, a, b, c removed] gives
// ("ab", unchanged), ("c", removed); an empty line gives no segment.
QList<DiffSegment> mergeLineSegments(std::span<const DiffLineItem> items);

} // namespace mofan
