/*
 * Gathers the characters of a diff line in a buffer and closes a segment when the status changes.
 */
#include "file_compare/models/diff_segments.h"

namespace mofan {

QList<DiffSegment> mergeLineSegments(std::span<const DiffLineItem> items)
{
    QList<DiffSegment> segments;
    if (items.empty())
        return segments;
    DiffBlockType current = items.front().status();
    QString buffer;
    for (const DiffLineItem& item : items) {
        if (item.status() != current && !buffer.isEmpty()) {
            segments.push_back({buffer, current});
            buffer.clear();
        }
        if (item.hasText())
            buffer += QChar(item.unit());
        // Taken over from items without text too; with the buffer still empty, the next change
        // then adds no segment.
        current = item.status();
    }
    if (!buffer.isEmpty())
        segments.push_back({buffer, current});
    return segments;
}

} // namespace mofan
