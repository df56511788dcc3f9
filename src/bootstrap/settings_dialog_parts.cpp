/*
 * Puts the settings dialog together from registered services and shows it as a modal dialog. The
 * dialog's own holder and data paths are looked up while it is built, whereas the user page's
 * holder and the user repository are looked up by callbacks when needed. The registry must
 * therefore outlive the dialog.
 */
#include "bootstrap/settings_dialog_parts.h"

#include "core/account/user_repository.h"
#include "core/launch/data_path_config.h"
#include "core/launch/launch_app.h"
#include "core/registry/service_registry.h"
#include "core/state/run_detached.h"
#include "editor/commands/editor_command_shortcuts.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "settings/state/notification_settings_cubit.h"
#include "settings/state/settings_dialog_bloc.h"
#include "settings/state/settings_user_bloc.h"
#include "settings/views/settings_dialog.h"
#include "shell/root/root_view.h"

#include <QPointer>

namespace mofan {

namespace {

// Keeps the repository alive while it empties the stored user.
QCoro::Task<> clearStoredUser(std::shared_ptr<UserRepository> repository)
{
    co_await repository->clearStoredUser();
}

} // namespace

SettingsDialog* buildSettingsDialog(QWidget* context, const Ref<UserInfo>& profile, ServiceRegistry& registry)
{
    ServiceRegistry* r = &registry;
    SettingsDialog::Options options;
    options.userProfile = profile;
    options.bloc = registry.get<SettingsDialogBloc>(profile);
    if (RootView* root = RootView::of(context))
        options.appearance = root->appearanceSettings();
    // Notification settings and editor shortcuts are optional, unlike the data paths, which are
    // looked up without a check.
    if (registry.isRegistered<NotificationSettingsCubit>())
        options.notifications = registry.get<NotificationSettingsCubit>();
    options.dataPaths = registry.get<DataPathConfig>();
    if (registry.isRegistered<EditorCommandShortcuts>())
        options.editorShortcuts = registry.get<EditorCommandShortcuts>();
    options.makeUserBloc = [r](const Ref<UserInfo>& user) { return r->get<SettingsUserBloc>(user); };
    options.relaunch = [] { return launchApp(); };
    options.clearStoredUser = [r] { return clearStoredUser(r->get<UserRepository>()); };
    auto* dialog = new SettingsDialog(std::move(options));
    QPointer<SettingsDialog> shown(dialog);
    // Set after construction: it needs the dialog it closes.
    dialog->setSignedOut([shown] {
        // The dialog may already be gone when this runs, so it is closed only if it still exists;
        // the relaunch starts either way.
        if (shown)
            closeModalDialog(shown);
        runDetached(launchApp());
    });
    return dialog;
}

void openSettingsDialog(QWidget* context, const Ref<UserInfo>& profile, ServiceRegistry& registry)
{
    // Detached, so this returns without waiting for the user to close the dialog.
    runDetached(showModalDialog(buildSettingsDialog(context, profile, registry), context));
}

} // namespace mofan
