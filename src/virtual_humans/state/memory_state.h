#pragma once
// The state of MemoryDocumentsBloc: the documents of one virtual human loaded
// so far, the paging position, the segments fetched so far by document id,
// and the last failure.
#include "virtual_humans/models/memory_document.h"
#include "virtual_humans/models/memory_segment.h"

#include "records/maybe.h"
#include "records/ordered_map.h"
#include "records/record.h"

#include <QList>
#include <QString>

namespace mofan {

struct MemoryState {
    QList<MemoryDocument> documents;
    // A load of page 1 is running.
    bool isLoading = false;
    // A load of a further page is running.
    bool isLoadingMore = false;
    bool hasError = false;
    Nullable<QString> errorMessage;
    // The number of the last page loaded.
    std::int64_t currentPage = 1;
    bool hasMore = true;
    OrderedMap<QString, QList<MemorySegment>> docSegments;
};
MOFAN_RECORD(MemoryState, documents, isLoading, isLoadingMore, hasError, errorMessage, currentPage, hasMore,
             docSegments)

} // namespace mofan
