/*
 * Runs the hot-topic state: an event starts a coroutine, which asks the server through api_ and
 * publishes the result as a changed copy of the state. Tickets from RequestOrder tell after each
 * wait whether the answer still counts. Hot data and source pages drop an outdated answer, while
 * the collections loop asks again. A hot-data load that is not overtaken ends by queueing a load
 * of the collections. Saves and deletes report through toasts_ and supersede a collections load
 * only while one is running.
 */
#include "topics/state/index_bloc.h"

#include "topics/models/hot_collection_page.h"

#include "core/feedback/toast_presenter.h"
#include "core/logging/log.h"
#include "records/json_read.h"

#include <optional>

namespace mofan {

namespace {

// Call it only after isRight(). The result points into `reply`, which must outlive its use; a
// reply without data gives a shared JSON null instead, static so that the reference stays valid.
const Json& replyData(const Result<ApiResult>& reply)
{
    static const Json none;
    const auto& data = reply.value().data;
    return data ? data.value() : none;
}

// The page a page reply brings for the source asked for: that source's own
// summary when the reply has it, else the first source it holds.
HotSourceSummary pageSummary(const HotData& data, const QString& platformName)
{
    if (const auto& own = data.source(platformName))
        return HotSourceSummary::fromReply(own.value());
    const QList<HotSourceSummary> summaries = sourceSummaries(data);
    // first() needs a non-empty list. The throw lands in fetchPage's catch, which turns it into
    // the entry's error flag.
    if (summaries.isEmpty())
        throw JsonReadError("data", "holds no source");
    return summaries.first();
}

// Built outside the coroutines: GCC 12 can lose braced aggregates made
// inside one.
Ref<HotPageEntry> pageEntry(Nullable<HotSourceSummary> data, bool isLoading, bool hasError)
{
    HotPageEntry entry;
    entry.data = std::move(data);
    entry.isLoading = isLoading;
    entry.hasError = hasError;
    return makeRef<HotPageEntry>(std::move(entry));
}

} // namespace

IndexBloc::IndexBloc(std::shared_ptr<ToastPresenter> toasts) : Bloc(IndexState{}), toasts_(std::move(toasts))
{
    // Handlers receive their arguments by value, so each coroutine owns its copy while it waits.
    on<IndexEventInit>([this](const IndexEventInit&) { return init(); });
    on<IndexEventFetchPage>([this](const IndexEventFetchPage& e) { return fetchPage(e); });
    on<IndexEventLoadCollections>([this](const IndexEventLoadCollections& e) { return loadCollections(e.loadMore); });
    on<IndexEventAddCollection>([this](const IndexEventAddCollection& e) { return addCollection(e); });
    on<IndexEventDeleteCollection>([this](const IndexEventDeleteCollection& e) { return deleteCollection(e.id); });
}

QCoro::Task<> IndexBloc::init()
{
    auto self = keepAlive();
    const RequestOrder::Ticket ticket = hotDataOrder_.take();
    emitChanged([](IndexState& s) {
        s.isLoading = true;
        s.hasError = false;
    });

    bool loaded = false;
    try {
        const Result<ApiResult> reply = co_await api_.hotData();
        // A later load owns the hot data and reloads the collections itself.
        if (!hotDataOrder_.isLatest(ticket))
            co_return;
        if (reply.isRight()) {
            // Parsed before the state is touched: if this throws, the old hot data stays and only
            // the error flag is raised.
            const Ref<HotData> data = makeRef<HotData>(hotDataFromJson(replyData(reply)));
            emitChanged([&data](IndexState& s) {
                s.hotData = data;
                s.isLoading = false;
            });
            loaded = true;
        }
    } catch (const std::exception& e) {
        logError(e);
    }
    // Checked again because an exception from hotData() skips the check inside the try block; an
    // outdated failure must not raise the error flag.
    if (!hotDataOrder_.isLatest(ticket))
        co_return;
    if (!loaded) {
        emitChanged([](IndexState& s) {
            s.isLoading = false;
            s.hasError = true;
        });
    }
    // Reached after a failure as well, so the collections load even when the hot lists did not.
    reloadCollections();
}

void IndexBloc::reloadCollections()
{
    add(IndexEventLoadCollections{false});
}

void IndexBloc::emitChanged(const std::function<void(IndexState&)>& change)
{
    // Nothing is awaited between this copy and the emit, so a change another handler made during a
    // wait is kept. Copying the state before a co_await and emitting it afterwards would undo such
    // changes.
    IndexState next = state();
    change(next);
    emit(std::move(next));
}

void IndexBloc::emitPageEntry(const QString& platformName, Ref<HotPageEntry> entry)
{
    emitChanged([&](IndexState& s) { s.paginationData.insert(platformName, std::move(entry)); });
}

QCoro::Task<> IndexBloc::fetchPage(IndexEventFetchPage event)
{
    auto self = keepAlive();
    const QString platformName = event.platformName;
    // The first request for a source creates its order here. Later lines look it up again instead
    // of keeping a reference, since a QHash may move its entries when another source is added
    // during the wait.
    const RequestOrder::Ticket ticket = pageOrders_[platformName].take();
    const Ref<HotPageEntry> entry = state().paginationData.value(platformName);
    // The old page stays visible while the new one loads and is put back beside the error flag if
    // the load fails. A source without an entry starts with no data.
    const Nullable<HotSourceSummary> previous = entry ? entry->data : Nullable<HotSourceSummary>();
    emitPageEntry(platformName, pageEntry(previous, true, false));

    try {
        const Result<ApiResult> reply = co_await api_.hotPage(platformName, event.page);
        // The source's list page asked for another page since (reopened on page 0).
        if (!pageOrders_[platformName].isLatest(ticket))
            co_return;
        if (reply.isRight()) {
            HotSourceSummary page = pageSummary(hotDataFromJson(replyData(reply)), platformName);
            emitPageEntry(platformName, pageEntry(std::move(page), false, false));
            co_return;
        }
    } catch (const std::exception& e) {
        logError(e);
    }
    // A refusal and an exception both end here, and only the latest request may mark the entry as
    // failed.
    if (pageOrders_[platformName].isLatest(ticket))
        emitPageEntry(platformName, pageEntry(previous, false, true));
}

QCoro::Task<> IndexBloc::loadCollections(bool loadMore)
{
    auto self = keepAlive();
    // Nothing is awaited between this check and setting the flag below, so two loads cannot both
    // pass it.
    if (state().isLoadingCollections)
        co_return;
    if (loadMore && !state().hasMoreCollections)
        co_return;
    emitChanged([](IndexState& s) {
        s.isLoadingCollections = true;
        s.hasErrorCollections = false;
    });

    // Asked again while a write made the answer on its way old: this guard
    // leaves one load running, so a ticket no longer latest was superseded.
    for (;;) {
        // Cleared before the request goes out, so a save during that request can set it again. A
        // delete leaves it alone, and the same page is then asked for again.
        if (collectionsReloadWanted_) {
            collectionsReloadWanted_ = false;
            loadMore = false;
        }
        const RequestOrder::Ticket ticket = collectionsOrder_.take();
        // collectionsPage moves only on success, so after a failed load of page 2 the next
        // loadMore asks for page 2 again.
        const std::int64_t page = loadMore ? state().collectionsPage + 1 : 0;
        std::optional<HotCollectionPage> read;
        try {
            const Result<ApiResult> reply = co_await api_.collections(page);
            if (reply.isRight())
                read = hotCollectionPageFromJson(replyData(reply));
        } catch (const std::exception& e) {
            logError(e);
        }
        // Comes before the error check, so a failed but outdated request is repeated rather than
        // shown as an error.
        if (!collectionsOrder_.isLatest(ticket))
            continue;
        if (!read) {
            emitChanged([](IndexState& s) {
                s.isLoadingCollections = false;
                s.hasErrorCollections = true;
            });
            co_return;
        }
        emitChanged([&](IndexState& s) {
            // A first page replaces the list and a later page is appended, both in the same emit
            // as the flags, so no state shows a half-built list.
            if (!loadMore)
                s.collections.clear();
            for (const HotCollectionItem& item : read->items)
                s.collections.append(makeRef<HotCollectionItem>(item));
            s.isLoadingCollections = false;
            s.hasErrorCollections = false;
            // With max_page 2, pages 0 and 1 leave this true; page 2 makes it false, and further
            // loadMore events return early.
            s.hasMoreCollections = page < read->maxPage;
            s.collectionsPage = page;
        });
        co_return;
    }
}

QCoro::Task<> IndexBloc::addCollection(IndexEventAddCollection event)
{
    auto self = keepAlive();
    try {
        const NewHotCollection item{event.platform, event.hotItemID, event.title, event.cover, event.url,
                                    event.hotValue};
        const Result<ApiResult> reply = co_await api_.createCollection(item);
        if (reply.isRight()) {
            // A plain reload event would be dropped by the guard in loadCollections while a load
            // runs, so the running load is redirected instead.
            if (state().isLoadingCollections) {
                // The page on its way predates the save: it asks for the first page again.
                collectionsReloadWanted_ = true;
                collectionsOrder_.supersede();
            } else {
                reloadCollections();
            }
            toasts_->showSuccessToast(QStringLiteral("收藏成功"));
            co_return;
        }
    } catch (const std::exception& e) {
        logError(e);
    }
    // Success has already returned, so this covers a refusal as well as an exception; only the
    // exception is logged.
    toasts_->showErrorToast(QStringLiteral("收藏失败"));
}

QCoro::Task<> IndexBloc::deleteCollection(QString id)
{
    auto self = keepAlive();
    try {
        const Result<ApiResult> reply = co_await api_.deleteCollection(id);
        if (reply.isRight()) {
            // A page on its way may still list the entry: it is asked for again.
            if (state().isLoadingCollections)
                collectionsOrder_.supersede();
            emitChanged([&id](IndexState& s) {
                // The entry is removed locally without a reload, which keeps the pages loaded so
                // far. An id not in the list changes nothing.
                s.collections.removeIf([&id](const Ref<HotCollectionItem>& item) { return item->id == id; });
            });
            toasts_->showSuccessToast(QStringLiteral("删除成功"));
            co_return;
        }
    } catch (const std::exception& e) {
        logError(e);
    }
    toasts_->showErrorToast(QStringLiteral("删除失败"));
}

} // namespace mofan
