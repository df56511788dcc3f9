#pragma once
// The memory documents of one virtual human: pages through the list, fetches
// the segments of single documents on demand and deletes documents. One bloc
// per view that shows them; every creator sends MemoryEvent.initialLoad at
// once and closes the bloc with its view.
//
// Handlers run side by side and each emission copies the state current at
// that moment. Failures never leave the bloc: they set hasError and
// errorMessage (the error's printed form) and keep everything else.
//
// Three guards keep the list whole when loads overlap: a page-1 load whose
// result comes after a later one started is dropped, and so is a further
// page, or its failure, when a page-1 load started while it was on its way
// (it was asked for by an old paging position; none is asked while page 1
// loads); a deletion accepted while page 1 loads asks for page 1 again, so
// the page from before it never lands. Of two reads of one document's
// segments, an answer older than one taken changes nothing.
//
// A document leaves the list only after the server accepted its deletion;
// listenDeletions tells whether it did, so a view can say so. Renaming is a
// method whose caller says how it went.
#include "virtual_humans/services/memory_api.h"
#include "virtual_humans/state/memory_deletion.h"
#include "virtual_humans/state/memory_event.h"
#include "virtual_humans/state/memory_state.h"

#include "core/state/bloc.h"
#include "core/state/request_order.h"
#include "records/broadcast.h"

#include <QHash>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class MemoryDocumentsBloc : public Bloc<MemoryEvent, MemoryState> {
public:
    explicit MemoryDocumentsBloc(QString virtualHumanId);

    const QString& virtualHumanId() const { return virtualHumanId_; }

    // Renames the document's file in the cloud space ("/api/v1/edit-resource"
    // under its resource, or under the document without one), then reloads
    // page 1. None once renamed, else why not ("修改失败: " and the reason).
    QCoro::Task<std::optional<QString>> renameDocument(MemoryDocument document, QString fileName);

    // Called when a delete request has ended, until the subscription dies or
    // the bloc closes.
    [[nodiscard]] Subscription listenDeletions(std::function<void(const MemoryDeletion&)> listener);

private:
    QCoro::Task<> loadFirstPage();
    QCoro::Task<> fetchNextPage();
    QCoro::Task<> fetchSegments(QString documentId);
    QCoro::Task<> deleteDocument(QString documentId);
    void fail(const QString& message);
    void tellDeletion(const QString& documentId, bool accepted, Nullable<QString> errorMessage);

    QString virtualHumanId_;
    MemoryApi api_;
    RequestOrder firstPageOrder_;
    // Superseded whenever a page-1 load starts: a further page asked for
    // before belongs to an old paging position.
    RequestOrder nextPageOrder_;
    // One per document.
    QHash<QString, RequestOrder> segmentOrders_;
    Broadcast<MemoryDeletion> deletions_;
};

// A bloc for one virtual human that has been sent MemoryEvent.initialLoad.
std::shared_ptr<MemoryDocumentsBloc> createMemoryDocumentsBloc(const QString& virtualHumanId);

} // namespace mofan
