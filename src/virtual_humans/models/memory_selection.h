#pragma once
// The memory segments chosen for one creation: by document, and the contents
// of the chosen segments in that order (documents in map order, segments in
// set order). A document is in the map only while one of its segments is.
#include "records/ordered_map.h"
#include "records/ordered_set.h"
#include "records/record.h"

#include <QString>
#include <QStringList>

namespace mofan {

struct MemorySelection {
    OrderedMap<QString, OrderedSet<QString>> selectedSegments;
    QStringList contents;

    // The number of chosen segments over all documents.
    qsizetype segmentCount() const;
};
MOFAN_RECORD(MemorySelection, selectedSegments, contents)

} // namespace mofan
