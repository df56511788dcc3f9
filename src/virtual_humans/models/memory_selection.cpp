/*
 * Counts chosen segments by adding up the documents' sets: sets of 2 and 3 give 5.
 */
#include "virtual_humans/models/memory_selection.h"

namespace mofan {

qsizetype MemorySelection::segmentCount() const
{
    qsizetype count = 0;
    for (const auto& [document, segments] : selectedSegments)
        count += static_cast<qsizetype>(segments.size());
    return count;
}

} // namespace mofan
