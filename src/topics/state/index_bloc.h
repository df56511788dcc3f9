#pragma once
// The one state holder of the hot topics: the hot lists of every source,
// single pages of one source for its list page, and the user's collection.
// The root view makes it on first use and sends IndexEvent.init at once; it
// lives as long as the root view.
//
// Handlers run side by side as events arrive; each new state is a copy of
// the state at that moment, so two pages of different sources loading
// together each fill only their own entry. Of two loads of the hot data, or
// of two pages of one source, only the later one's answer lands. A load of
// collections is dropped while another is running; a save or a delete that
// succeeds meanwhile makes the running load ask again (for the first page
// after a save), so its answer from before the write never lands. No
// handler leaves a loading flag set; errors are logged and end in the
// state's error flags or in an error toast. Saving and deleting a collection
// entry say how it went with `toasts`: they are asked for from one page and
// answered on any.
#include "topics/services/hot_topics_api.h"
#include "topics/state/index_event.h"
#include "topics/state/index_state.h"

#include "core/state/bloc.h"
#include "core/state/request_order.h"

#include <QHash>

#include <functional>
#include <memory>

namespace mofan {

class ToastPresenter;

class IndexBloc : public Bloc<IndexEvent, IndexState> {
public:
    explicit IndexBloc(std::shared_ptr<ToastPresenter> toasts);

private:
    QCoro::Task<> init();
    QCoro::Task<> fetchPage(IndexEventFetchPage event);
    QCoro::Task<> loadCollections(bool loadMore);
    QCoro::Task<> addCollection(IndexEventAddCollection event);
    QCoro::Task<> deleteCollection(QString id);

    void reloadCollections();
    // Emits a copy of the state at this moment with `change` applied.
    void emitChanged(const std::function<void(IndexState&)>& change);
    void emitPageEntry(const QString& platformName, Ref<HotPageEntry> entry);

    HotTopicsApi api_;
    std::shared_ptr<ToastPresenter> toasts_;
    RequestOrder hotDataOrder_;
    // One per source: the pages of different sources load side by side.
    QHash<QString, RequestOrder> pageOrders_;
    // Superseded by a write while a page of collections loads.
    RequestOrder collectionsOrder_;
    // A save made the running load's answer old: it asks for the first page.
    bool collectionsReloadWanted_ = false;
};

} // namespace mofan
