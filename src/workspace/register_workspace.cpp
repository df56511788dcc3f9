/*
 * Hooks the workspace into the application: registry entries, a view list holder for the frame,
 * the delete action, the new-document panel and the launch task of the article sync. The hooks are
 * callbacks that make or look up their objects when they are called. The frame holder provides the
 * ViewListBloc that the delete action later reads.
 */
#include "workspace/register_workspace.h"

#include "core/database/database_manager.h"
#include "core/registry/service_registry.h"
#include "shell/composition/app_composition.h"
#include "shell/main_frame/main_frame.h"
#include "workspace/models/chosen_workspace.h"
#include "workspace/services/article_sync_task.h"
#include "workspace/services/document_service.h"
#include "workspace/state/delete_selected_view.h"
#include "workspace/state/view_list_bloc.h"
#include "workspace/views/new_document_buttons.h"

namespace mofan {

void registerWorkspace(AppComposition& app)
{
    ServiceRegistry& registry = app.registry();
    // The callbacks run after this function has returned, so they capture this pointer by value;
    // the registry has to outlive them.
    ServiceRegistry* r = &registry;
    registry.registerLazySingleton<DocumentService>(
        [r] { return std::make_shared<DocumentService>(r->get<DatabaseManager>()); });
    // The main frame makes one for the workspace it lists; it starts loading at once.
    registry.registerFactoryParam<ViewListBloc, UserWorkspace>([r](const UserWorkspace& workspace) {
        return ViewListBloc::create(workspace, r->get<DatabaseManager>());
    });

    app.addFrameHolders([r](const FrameContext& at, const Ref<UserInfo>& profile) {
        // Without a workspace no holder is provided, which is why the delete action below tests
        // what it reads.
        if (auto workspace = viewListWorkspace(*profile))
            at.frame.holders().provide<ViewListBloc>([r, workspace = *workspace] { return r->get<ViewListBloc>(workspace); });
    });
    app.setDeleteSelected([](const FrameContext& at) {
        if (auto viewList = at.frame.holders().read<ViewListBloc>())
            deleteSelectedView(*viewList);
    });
    app.setNewDocumentPanel([](const FrameContext&) -> QWidget* { return new NewDocumentButtons(); });

    Clock* clock = &app.clock();
    app.setLaunchTask(LaunchStep::articleSync,
                      [clock](const LaunchTaskInputs&) { return std::make_shared<ArticleSyncTask>(*clock); });
}

} // namespace mofan
