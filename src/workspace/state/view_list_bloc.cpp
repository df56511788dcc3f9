/*
 * Keeps a workspace's list of views by turning events into server calls and emitting a new
 * ViewsState when the list changes. Handlers can overlap while they wait for a reply, so they take
 * the list from state() after the wait, change that copy and emit it. Members carry what must
 * outlast one handler: the page cursor and its loading flag, the ids of views made here, and
 * per-view tickets that let a late reply be recognised and dropped. New and copied views also get
 * a row in the local database.
 */
#include "workspace/state/view_list_bloc.h"

#include "core/database/app_database.h"
#include "core/database/database_manager.h"
#include "core/logging/log.h"
#include "records/json_read.h"
#include "workspace/models/document_text.h"
#include "workspace/services/article_sync.h"
#include "workspace/services/document_entity_dao.h"

#include <algorithm>
#include <stdexcept>

namespace mofan {

namespace {

// Built outside the coroutines: GCC 12 can lose braced aggregates made
// inside one.
ViewsState listState(QList<ViewEntity> views, bool hasMore)
{
    ViewsState state;
    state.views = std::move(views);
    state.hasMore = hasMore;
    return state;
}

// Gives -1 for an id that is not listed. Callers take that as the view having left the list in the
// meantime and stop.
qsizetype indexOfView(const QList<ViewEntity>& views, const QString& id)
{
    for (qsizetype i = 0; i < views.size(); ++i)
        if (views[i].id == id)
            return i;
    return -1;
}

// The view the reply's data holds.
ViewEntity replyView(const ApiResult& reply)
{
    return ViewEntity::fromJson(reply.data.valueOr(Json()));
}

// Paging needs a 64-bit number while view ids are text. "120" gives 120; an empty text, "a1" or a
// number out of range throws, which loadViewPage turns into a failed load.
std::int64_t pagingCursor(const QString& id)
{
    bool ok = false;
    const qlonglong value = id.toLongLong(&ok, 10);
    if (!ok)
        throw std::invalid_argument("the view id " + id.toStdString() + " is not a decimal integer");
    return value;
}

} // namespace

std::shared_ptr<ViewListBloc> ViewListBloc::create(UserWorkspace workspace,
                                                   std::shared_ptr<DatabaseManager> databaseManager)
{
    auto bloc = std::make_shared<ViewListBloc>(std::move(workspace), std::move(databaseManager));
    // The first load is started after construction, when the handlers are registered and a shared
    // pointer owns the bloc.
    bloc->add(ViewsEventInitial{});
    return bloc;
}

ViewListBloc::ViewListBloc(UserWorkspace workspace, std::shared_ptr<DatabaseManager> databaseManager)
    : Bloc(ViewsState{}), workspace_(std::move(workspace)), databaseManager_(std::move(databaseManager))
{
    // The first page and later ones use the same loader; beforeId_ decides which page is asked
    // for.
    on<ViewsEventInitial>([this](const ViewsEventInitial&) { return loadViewPage(); });
    on<ViewsEventLoadViews>([this](const ViewsEventLoadViews&) { return loadViewPage(); });
    on<ViewsEventCreateView>([this](const ViewsEventCreateView& e) { return onCreateView(e); });
    on<ViewsEventCopyView>([this](const ViewsEventCopyView& e) { return onCopyView(e); });
    on<ViewsEventDeleteView>([this](const ViewsEventDeleteView& e) { return onDeleteView(e); });
    on<ViewsEventClearAfterPublished>(
        [this](const ViewsEventClearAfterPublished& e) { return onClearAfterPublished(e); });
    on<ViewsEventRefreshView>([this](const ViewsEventRefreshView& e) { return onRefreshView(e); });
    on<ViewsEventUpdateView>([this](const ViewsEventUpdateView& e) { return onUpdateView(e); });
}

// Selection is exclusive: with ids 1, 2 and 3, selecting 2 gives false, true, false. An id that is
// not in the list clears the selection altogether.
QList<ViewEntity> ViewListBloc::selectViewInList(const QList<ViewEntity>& views, const QString& id)
{
    QList<ViewEntity> selected;
    selected.reserve(views.size());
    for (const ViewEntity& view : views) {
        ViewEntity copy = view;
        copy.isSelected = view.id == id;
        selected.append(std::move(copy));
    }
    return selected;
}

bool ViewListBloc::containsView(const QList<ViewEntity>& views, const QString& id)
{
    return std::any_of(views.begin(), views.end(), [&](const ViewEntity& view) { return view.id == id; });
}

QCoro::Task<> ViewListBloc::loadViewPage()
{
    // A second request for the same cursor would list its page twice.
    if (pageLoading_)
        co_return;
    // Set before the first await, so that a load event handled during the wait finds it. It is
    // reset below on success and failure alike, because the catch swallows what the request or the
    // parsing throws; left set, it would block further pages.
    pageLoading_ = true;
    const std::int64_t before = beforeId_;
    bool failed = false;
    try {
        const Result<ApiResult> reply = co_await api_.paginate(workspace_.id, before, kPageSize);
        if (reply.isLeft()) {
            failed = true;
        } else {
            const Json data = reply.value().data.valueOr(Json());
            const Json& items = requireList(data, "data");
            const bool hasMore = requireBool(data, "has_more");
            // The page is parsed in full before the cursor or the list changes, so one bad entry
            // leaves both as they were.
            QList<ViewEntity> page;
            for (const Json& item : items)
                page.append(ViewEntity::fromJson(item));
            // The last id of a page is the cursor for the next: a page ending in 81 makes the next
            // request send before_id 81. An empty page keeps the old cursor.
            if (!page.isEmpty())
                beforeId_ = pagingCursor(page.last().id);
            // Read after the wait, so that views added or removed while the page was loading are
            // respected.
            QList<ViewEntity> views = state().views;
            // A view created here during the wait can also be in the page. If 9 was made here and
            // is listed, the page's 9 is skipped, while 8, not made here, is appended without a
            // search of the list.
            for (ViewEntity& view : page)
                if (!madeHere_.contains(view.id) || !containsView(views, view.id))
                    views.append(std::move(view));
            emit(listState(views, hasMore));
        }
    } catch (...) {
        failed = true;
    }
    pageLoading_ = false;
    // The views loaded so far stay, but hasMore turns false. The cursor has not moved, so another
    // load event asks for the same page again.
    if (failed)
        emit(listState(state().views, false));
}

QCoro::Task<> ViewListBloc::onCreateView(ViewsEventCreateView event)
{
    try {
        const Result<ApiResult> reply =
            co_await api_.createView(workspace_.id, event.viewType, event.content, event.title);
        // The bloc may have been closed during the request; no row is stored and no state emitted
        // after that.
        if (reply.isLeft() || isClosed())
            co_return;
        const ViewEntity view = replyView(reply.value());
        // A view made from given content caches what the server kept of it.
        const QString doc = event.content ? rewrittenDocumentText(view.content.valueOr(QString()))
                                          : blankDocumentText();
        co_await addNewView(view, doc);
    } catch (...) {
    }
}

QCoro::Task<> ViewListBloc::onCopyView(ViewsEventCopyView event)
{
    try {
        const Result<ApiResult> reply = co_await api_.copyView(event.viewID);
        if (reply.isLeft() || isClosed())
            co_return;
        const ViewEntity view = replyView(reply.value());
        // A copy has content of its own, so its row is made from what the server returned and not
        // from the blank document.
        co_await addNewView(view, rewrittenDocumentText(view.content.valueOr(QString())));
    } catch (...) {
    }
}

QCoro::Task<> ViewListBloc::addNewView(ViewEntity view, QString doc)
{
    auto database = co_await databaseManager_->openForCurrentUser();
    DocumentEntityDao dao(*database);
    // The row is written before the view is listed. If the database throws, the error ends in the
    // caller's catch and the list stays unchanged.
    co_await dao.upsertDocumentRow(view.documentRow(doc, 0));
    // A page that came first may list it already: it is listed once, first.
    QList<ViewEntity> views = state().views;
    views.removeIf([&](const ViewEntity& listed) { return listed.id == view.id; });
    views.insert(0, view);
    // Remembered so that a page arriving later does not list the view a second time.
    madeHere_.insert(view.id);
    // The new view takes over the selection from whichever view had it.
    emit(listState(selectViewInList(views, view.id), state().hasMore));
}

QCoro::Task<> ViewListBloc::onDeleteView(ViewsEventDeleteView event)
{
    try {
        const Result<ApiResult> reply = co_await api_.deleteView(event.viewEntity.id);
        if (reply.isLeft() || isClosed())
            co_return;
        // The view leaves the list after the server has accepted the deletion; a refusal changes
        // nothing.
        co_await removeViewFromList(event.viewEntity.id);
    } catch (...) {
    }
}

// Removes the view from the list and the local database without sending a delete request, unlike
// onDeleteView.
QCoro::Task<> ViewListBloc::onClearAfterPublished(ViewsEventClearAfterPublished event)
{
    try {
        co_await removeViewFromList(event.viewEntity.id);
    } catch (...) {
    }
}

QCoro::Task<> ViewListBloc::removeViewFromList(QString id)
{
    QList<ViewEntity> views = state().views;
    // Noted before the removal, since afterwards the list no longer tells whether the removed view
    // was the selected one.
    QString selectedId;
    for (const ViewEntity& view : views) {
        if (view.isSelected.valueOr(false)) {
            selectedId = view.id;
            break;
        }
    }
    const qsizetype position = indexOfView(views, id);
    // Nothing is emitted for a view that is not listed, and its stored row is left alone.
    if (position < 0)
        co_return;
    views.removeAt(position);
    if (id == selectedId && !views.isEmpty()) {
        // The index applies to the list after the removal. From A, B, C, removing B selects index
        // 0, which is A; removing A also selects index 0, which is now B. Removing the last
        // remaining view leaves nothing to select.
        const qsizetype neighbour = position == 0 ? 0 : position - 1;
        views = selectViewInList(views, views[neighbour].id);
    }
    // Emitted ahead of the database work, so the list does not wait for it, and a database error
    // does not bring the view back.
    emit(listState(views, state().hasMore));

    // An editor's last save of it, if it comes later, stores nothing.
    auto database = co_await databaseManager_->openForCurrentUser();
    DocumentEntityDao dao(*database);
    co_await dao.removeDocument(id);
}

QCoro::Task<> ViewListBloc::onRefreshView(ViewsEventRefreshView event)
{
    try {
        // The ticket is taken before the first wait, so tickets follow the order of the events and
        // not of the replies. With two refreshes of one view, the first reply is dropped even if
        // it arrives last.
        const RequestOrder::Ticket ticket = viewReads_[event.viewEntity.id].take();
        // Pending local edits reach the server before the view is read back.
        co_await syncLocalDocuments(databaseManager_);
        const Result<ApiResult> reply = co_await api_.fetchView(event.viewEntity.id);
        // A later read of the view brings what its later change made.
        if (reply.isLeft() || isClosed() || !viewReads_[event.viewEntity.id].isLatest(ticket))
            co_return;
        ViewEntity view = replyView(reply.value());
        QList<ViewEntity> views = state().views;
        const qsizetype position = indexOfView(views, event.viewEntity.id);
        // The view was removed while the reply was under way; it is not put back.
        if (position < 0)
            co_return;
        // The selection is taken over from the event's view, not from the reply.
        view.isSelected = event.viewEntity.isSelected;
        views[position] = view;
        emit(listState(views, state().hasMore));
        logDebug(QStringLiteral("【ViewListBloc->_refreshView】"));
    } catch (...) {
    }
}

QCoro::Task<> ViewListBloc::onUpdateView(ViewsEventUpdateView event)
{
    try {
        const ViewUpdateData& data = event.data;
        if (data.isEmpty())
            co_return;
        const QString id = event.viewEntity.id;
        // The key's presence is what counts: its value is not read, and a name or document in the
        // same update is not applied.
        if (data.contains(QStringLiteral("isSelected"))) {
            emit(listState(selectViewInList(state().views, id), state().hasMore));
            co_return;
        }
        if (const ViewUpdateValue* name = data.find(QStringLiteral("name"))) {
            const Json* text = name->json();
            // A name that is not a JSON string ends the whole update, including its document part.
            if (!text || !text->is_string())
                co_return;
            const QString newName = QString::fromStdString(text->get<std::string>());
            // Tickets are kept per view id, so renaming one view does not outdate a pending rename
            // of another.
            const RequestOrder::Ticket ticket = renames_[id].take();
            const Result<ApiResult> reply = co_await api_.renameView(id, newName);
            if (isClosed())
                co_return;
            // A later rename of the view owns its name.
            if (reply.isRight() && renames_[id].isLatest(ticket)) {
                QList<ViewEntity> views = state().views;
                const qsizetype position = indexOfView(views, id);
                if (position < 0)
                    co_return;
                views[position].name = newName;
                emit(listState(views, state().hasMore));
            }
        }
        // Reached after a refused or overtaken rename too, since the document does not depend on
        // the name. This part sends no request; it brings the listed view in line with the row it
        // was given.
        if (const ViewUpdateValue* document = data.find(QStringLiteral("document"))) {
            const DocumentEntity* row = document->row();
            if (!row)
                co_return;
            QList<ViewEntity> views = state().views;
            const qsizetype position = indexOfView(views, id);
            if (position < 0)
                co_return;
            views[position].version = row->version;
            views[position].content = row->doc;
            emit(listState(views, state().hasMore));
        }
    } catch (...) {
    }
}

} // namespace mofan
