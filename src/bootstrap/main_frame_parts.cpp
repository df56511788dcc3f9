#include "bootstrap/main_frame_parts.h"

#include "bootstrap/settings_dialog_parts.h"

#include "core/account/points_bloc.h"
#include "core/account/user_repository.h"
#include "core/api/auth_bloc.h"
#include "core/launch/launch_app.h"
#include "core/registry/service_registry.h"
#include "notifications/state/notification_cubit.h"
#include "notifications/views/notification_header_item.h"
#include "shell/dialogs/update_hint_dialog.h"
#include "shell/main_frame/main_frame.h"
#include "shell/root/root_view.h"
#include "topics/state/index_bloc.h"
#include "workspace/models/chosen_workspace.h"
#include "workspace/state/view_list_bloc.h"
#include "workspace/views/new_document_buttons.h"

namespace mofan {

namespace {

// Keeps the repository alive while its request runs.
QCoro::Task<Result<Ref<UserInfo>>> fetchProfile(std::shared_ptr<UserRepository> repository)
{
    co_return co_await repository->getCurrentUserProfile();
}

} // namespace

std::optional<UserWorkspace> viewListWorkspace(const UserInfo& profile)
{
    if (!profile.userWorkspaces)
        return std::nullopt;
    return chosenWorkspace(*profile.userWorkspaces);
}

void deleteSelectedView(ViewListBloc& viewList)
{
    for (const ViewEntity& view : viewList.state().views)
        if (view.isSelected.valueOr(false)) {
            viewList.add(ViewsEventDeleteView{view});
            return;
        }
}

MainFrame* buildMainFrame(QWidget* content, ServiceRegistry& registry)
{
    ServiceRegistry* r = &registry;
    RootView* root = RootView::of(content);
    MainFrameOptions options;
    if (root) {
        options.router = root->router();
        options.appearance = root->appearanceSettings();
        QPointer<RootView> rootView(root);
        options.beforeOpenMy = [rootView] {
            if (!rootView)
                return;
            if (auto index = rootView->read<IndexBloc>())
                index->add(IndexEventInit{});
        };
    }
    if (registry.isRegistered<AuthBloc>())
        options.auth = registry.get<AuthBloc>();
    options.loadProfile = [r] { return fetchProfile(r->get<UserRepository>()); };
    options.relaunch = [] { return launchApp(); };
    options.checkForceUpdate = [](QWidget* frame) { return checkForceUpdate(frame); };
    options.openSettings = [r](QWidget* context, const Ref<UserInfo>& profile) {
        openSettingsDialog(context, profile, *r);
    };
    options.provideHolders = [r](MainFrame& frame, const Ref<UserInfo>& profile) {
        if (auto workspace = viewListWorkspace(*profile))
            frame.holders().provide<ViewListBloc>([r, workspace = *workspace] { return r->get<ViewListBloc>(workspace); });
        // Loads the balance when first read (the header's user area reads it at once).
        frame.holders().provide<PointsBloc>([] {
            auto points = std::make_shared<PointsBloc>();
            points->add(UserEventInitial{});
            return points;
        });
        if (r->isRegistered<NotificationCubit>())
            frame.holders().provide<NotificationCubit>([r] { return r->get<NotificationCubit>(); });
    };
    options.notificationButton = [](MainFrame& frame) -> QWidget* {
        QPointer<MainFrame> home(&frame);
        return new NotificationHeaderItem([home]() -> std::shared_ptr<NotificationCubit> {
            return home ? home->holders().read<NotificationCubit>() : nullptr;
        });
    };
    options.newDocumentPanel = []() -> QWidget* { return new NewDocumentButtons(); };
    options.deleteSelectedView = [](MainFrame& frame) {
        if (auto viewList = frame.holders().read<ViewListBloc>())
            deleteSelectedView(*viewList);
    };
    return new MainFrame(content, std::move(options));
}

} // namespace mofan
