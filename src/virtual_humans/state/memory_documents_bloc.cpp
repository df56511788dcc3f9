/*
 * Runs the list, segment and delete requests as coroutines, one handler per event, with renaming
 * as a direct call beside them. Each handler takes a ticket where answers can overtake each other,
 * awaits the server, then copies the state afresh and emits it changed, because other handlers may
 * have emitted meanwhile. Page-1 loads and further pages have separate orders, and segments have
 * one per document. Changes that need a new list send a refresh event instead of loading by
 * themselves.
 */
#include "virtual_humans/state/memory_documents_bloc.h"

#include "core/api/service_error.h"
#include "core/logging/log_text.h"

#include <exception>

namespace mofan {

namespace {

// Works only inside a catch block, where there is a current exception to describe.
QString currentErrorText()
{
    return describeException(std::current_exception());
}

} // namespace

MemoryDocumentsBloc::MemoryDocumentsBloc(QString virtualHumanId)
    : Bloc(MemoryState{}), virtualHumanId_(std::move(virtualHumanId))
{
    on<MemoryEventInitialLoad>([this](const MemoryEventInitialLoad&) { return loadFirstPage(); });
    on<MemoryEventRefresh>([this](const MemoryEventRefresh&) { return loadFirstPage(); });
    on<MemoryEventFetchNextPage>([this](const MemoryEventFetchNextPage&) { return fetchNextPage(); });
    // The id goes by value into the coroutine's frame, so it stays valid after the event itself is
    // gone.
    on<MemoryEventFetchSegments>([this](const MemoryEventFetchSegments& e) { return fetchSegments(e.documentId); });
    on<MemoryEventDeleteDocument>([this](const MemoryEventDeleteDocument& e) { return deleteDocument(e.documentId); });
}

Subscription MemoryDocumentsBloc::listenDeletions(std::function<void(const MemoryDeletion&)> listener)
{
    // A closed bloc gives an empty subscription, and the listener is dropped without being called.
    if (isClosed())
        return {};
    return deletions_.listen(std::move(listener));
}

QCoro::Task<std::optional<QString>> MemoryDocumentsBloc::renameDocument(MemoryDocument document, QString fileName)
{
    auto self = keepAlive();
    std::optional<QString> failure;
    try {
        const Result<ApiResult> reply = co_await api_.renameResource(document.renameId(), fileName);
        if (reply.isLeft())
            failure = reply.failure().msg;
    } catch (...) {
        failure = describeException(std::current_exception());
    }
    if (failure)
        co_return std::optional<QString>(QStringLiteral("修改失败: ") + *failure);
    // The new name is not written into the state here; it shows once the reload lands. The caller
    // gets its answer without waiting for that reload.
    add(MemoryEventRefresh{});
    co_return std::nullopt;
}

void MemoryDocumentsBloc::fail(const QString& message)
{
    MemoryState next = state();
    next.hasError = true;
    next.errorMessage = message;
    emit(std::move(next));
}

void MemoryDocumentsBloc::tellDeletion(const QString& documentId, bool accepted, Nullable<QString> errorMessage)
{
    if (!isClosed())
        deletions_.emit(MemoryDeletion{documentId, accepted, std::move(errorMessage)});
}

QCoro::Task<> MemoryDocumentsBloc::loadFirstPage()
{
    auto self = keepAlive();
    const RequestOrder::Ticket ticket = firstPageOrder_.take();
    // Without this, page 3 asked for before a refresh could be appended right behind the new page
    // 1 and set currentPage to 3, leaving page 2 out.
    nextPageOrder_.supersede();
    MemoryState loading = state();
    loading.isLoading = true;
    loading.hasError = false;
    emit(std::move(loading));

    bool failed = false;
    QString error;
    try {
        const MemoryDocumentPage page = co_await api_.documentsPage(virtualHumanId_, 1);
        // A dropped load touches nothing, isLoading included: the flag belongs to the latest load,
        // which clears it on success and on failure.
        if (!firstPageOrder_.isLatest(ticket))
            co_return; // a later load decides
        MemoryState loaded = state();
        loaded.documents = page.data;
        loaded.currentPage = 1;
        loaded.hasMore = page.hasMore;
        loaded.isLoading = false;
        emit(std::move(loaded));
    } catch (...) {
        failed = true;
        error = currentErrorText();
    }
    // The documents and the paging position stay as they were, so a failed refresh still shows the
    // old list beside the error.
    if (failed && firstPageOrder_.isLatest(ticket)) {
        MemoryState next = state();
        next.isLoading = false;
        next.hasError = true;
        next.errorMessage = error;
        emit(std::move(next));
    }
}

QCoro::Task<> MemoryDocumentsBloc::fetchNextPage()
{
    // While page 1 loads, the next page of the list shown is not the next
    // one of the list coming.
    if (state().isLoadingMore || state().isLoading || !state().hasMore)
        co_return;
    auto self = keepAlive();
    const RequestOrder::Ticket ticket = nextPageOrder_.take();
    // With currentPage 2 this asks for page 3. currentPage moves only when the page lands, so
    // after a failure the next call asks for page 3 again.
    const std::int64_t pageNumber = state().currentPage + 1;
    MemoryState loading = state();
    loading.isLoadingMore = true;
    emit(std::move(loading));

    bool failed = false;
    QString error;
    try {
        const MemoryDocumentPage page = co_await api_.documentsPage(virtualHumanId_, pageNumber);
        MemoryState loaded = state();
        // Cleared even when the page is superseded: the check at the top lets only one further
        // page run at a time, so the flag is this call's own, and leaving it set would block
        // paging for good.
        loaded.isLoadingMore = false;
        if (nextPageOrder_.isLatest(ticket)) {
            loaded.documents += page.data;
            loaded.currentPage = pageNumber;
            loaded.hasMore = page.hasMore;
        }
        emit(std::move(loaded));
    } catch (...) {
        failed = true;
        error = currentErrorText();
    }
    if (failed) {
        MemoryState next = state();
        next.isLoadingMore = false;
        if (nextPageOrder_.isLatest(ticket)) {
            next.hasError = true;
            next.errorMessage = error;
        }
        emit(std::move(next));
    }
}

QCoro::Task<> MemoryDocumentsBloc::fetchSegments(QString documentId)
{
    auto self = keepAlive();
    const RequestOrder::Ticket ticket = segmentOrders_[documentId].take();
    bool failed = false;
    QString error;
    try {
        const MemorySegmentList segments = co_await api_.segments(documentId, virtualHumanId_);
        // land, unlike isLatest, takes an older answer as long as no newer one has come. Of reads
        // 1 and 2, answers in the order 1, 2 are both shown; in the order 2, 1 the late answer 1
        // is dropped.
        if (!segmentOrders_[documentId].land(ticket))
            co_return;
        MemoryState next = state();
        next.docSegments.insert(documentId, segments.data);
        emit(std::move(next));
    } catch (...) {
        failed = true;
        error = currentErrorText();
    }
    if (failed && segmentOrders_[documentId].land(ticket))
        fail(error);
}

QCoro::Task<> MemoryDocumentsBloc::deleteDocument(QString documentId)
{
    auto self = keepAlive();
    Nullable<QString> error;
    try {
        const Result<ApiResult> reply = co_await api_.deleteDocument(documentId, virtualHumanId_);
        if (reply.isLeft()) {
            error = QString::fromUtf8(ServiceError(reply.failure().msg).what());
        } else {
            MemoryState next = state();
            next.documents.removeIf([&documentId](const MemoryDocument& d) { return d.id == documentId; });
            // Read before next is moved into emit, since its contents cannot be relied on
            // afterwards.
            const bool pageOneOnItsWay = next.isLoading;
            emit(std::move(next));
            // That page may still list the document: a later load takes its place.
            if (pageOneOnItsWay)
                add(MemoryEventRefresh{});
        }
    } catch (...) {
        error = currentErrorText();
    }
    if (error)
        fail(*error);
    // Both endings come through here, after the shorter list or the error has been emitted.
    tellDeletion(documentId, !error, error);
}

std::shared_ptr<MemoryDocumentsBloc> createMemoryDocumentsBloc(const QString& virtualHumanId)
{
    auto bloc = std::make_shared<MemoryDocumentsBloc>(virtualHumanId);
    bloc->add(MemoryEventInitialLoad{virtualHumanId});
    return bloc;
}

} // namespace mofan
