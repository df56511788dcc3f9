#pragma once
// Events of MemoryDocumentsBloc. The ids the requests carry are always the
// bloc's own virtual human's, whatever an event names.
#include "records/record.h"

#include <QString>

#include <variant>

namespace mofan {

// Loads page 1 (the same as refresh).
struct MemoryEventInitialLoad {
    QString virtualHumanId;
};
MOFAN_RECORD_NAMED(MemoryEventInitialLoad, "MemoryEvent.initialLoad", virtualHumanId)

// Loads page 1 again, replacing the list.
struct MemoryEventRefresh {};
MOFAN_RECORD_NAMED(MemoryEventRefresh, "MemoryEvent.refresh")

// Appends the next page; nothing while one is loading or when there is none.
struct MemoryEventFetchNextPage {};
MOFAN_RECORD_NAMED(MemoryEventFetchNextPage, "MemoryEvent.fetchNextPage")

// Fetches the document's segments, replacing any held for it.
struct MemoryEventFetchSegments {
    QString documentId;
};
MOFAN_RECORD_NAMED(MemoryEventFetchSegments, "MemoryEvent.fetchSegments", documentId)

// Asks the server to delete the document; it leaves the list once the server
// has accepted.
struct MemoryEventDeleteDocument {
    QString documentId;
};
MOFAN_RECORD_NAMED(MemoryEventDeleteDocument, "MemoryEvent.deleteDocument", documentId)

using MemoryEvent = std::variant<MemoryEventInitialLoad, MemoryEventRefresh, MemoryEventFetchNextPage,
                                 MemoryEventFetchSegments, MemoryEventDeleteDocument>;

} // namespace mofan
