#pragma once
// The one state holder of the current workspace's view list, shared by every
// page of a signed-in home frame. It calls the server, keeps the local
// document table in step (it caches new and copied views' documents and drops
// the copies of removed ones) and emits the list. Pages are only ever
// appended; views made here go to the head without moving the paging cursor.
//
// Handlers run side by side; each takes the list from the state current after
// its server reply, so concurrent changes are not lost. Of two reads of one
// view (refreshes after its media changed) and of two renames of it, only the
// latest one's answer changes the list. They catch every
// error: nothing is shown or logged, and apart from a failed page load (which
// ends paging) the state stays as it was.
#include "core/result/result.h"
#include "core/state/bloc.h"
#include "core/state/request_order.h"
#include "core/user/user_workspace.h"
#include "workspace/services/workspace_view_api.h"
#include "workspace/state/views_event.h"
#include "workspace/state/views_state.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>

namespace mofan {

class DatabaseManager;

class ViewListBloc : public Bloc<ViewsEvent, ViewsState> {
public:
    static constexpr int kPageSize = 20;

    // A bloc that has already been sent ViewsEvent.initial.
    static std::shared_ptr<ViewListBloc> create(UserWorkspace workspace,
                                                std::shared_ptr<DatabaseManager> databaseManager);

    ViewListBloc(UserWorkspace workspace, std::shared_ptr<DatabaseManager> databaseManager);

    const UserWorkspace& workspace() const { return workspace_; }
    // The id of the last view of the last page received; 0 before the first.
    std::int64_t beforeId() const { return beforeId_; }

    // Copies of the views in which only the view with `id` is selected (none
    // when no view has it).
    static QList<ViewEntity> selectViewInList(const QList<ViewEntity>& views, const QString& id);

private:
    static bool containsView(const QList<ViewEntity>& views, const QString& id);
    QCoro::Task<> loadViewPage();
    QCoro::Task<> onCreateView(ViewsEventCreateView event);
    QCoro::Task<> onCopyView(ViewsEventCopyView event);
    QCoro::Task<> onDeleteView(ViewsEventDeleteView event);
    QCoro::Task<> onClearAfterPublished(ViewsEventClearAfterPublished event);
    QCoro::Task<> onRefreshView(ViewsEventRefreshView event);
    QCoro::Task<> onUpdateView(ViewsEventUpdateView event);

    // Caches the document of a view the server just made and lists the view
    // first and selected. `doc` is the document text to cache.
    QCoro::Task<> addNewView(ViewEntity view, QString doc);
    // Drops the view from the list (its neighbour takes over the selection)
    // and then its local copy; nothing when it is not listed.
    QCoro::Task<> removeViewFromList(QString id);

    UserWorkspace workspace_;
    std::shared_ptr<DatabaseManager> databaseManager_;
    WorkspaceViewApi api_;
    std::int64_t beforeId_ = 0;
    bool pageLoading_ = false;
    // Views this client put at the head; a page that lists one of them again
    // (its reply came after the creation's) leaves it where it is.
    QSet<QString> madeHere_;
    // Per view, its reads from the server and its renames.
    QHash<QString, RequestOrder> viewReads_;
    QHash<QString, RequestOrder> renames_;
};

} // namespace mofan
