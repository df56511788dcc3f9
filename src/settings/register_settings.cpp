#include "settings/register_settings.h"

#include "core/account/user_repository.h"
#include "core/launch/data_path_config.h"
#include "core/launch/launch_app.h"
#include "core/registry/service_registry.h"
#include "core/state/run_detached.h"
#include "core/storage/key_value_store.h"
#include "core/update/app_updater.h"
#include "editor/commands/editor_command_shortcuts.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "settings/services/editor_shortcuts_loader.h"
#include "settings/services/shortcuts_store.h"
#include "settings/state/notification_settings_cubit.h"
#include "settings/state/settings_dialog_bloc.h"
#include "settings/state/settings_user_bloc.h"
#include "settings/views/settings_dialog.h"
#include "settings/views/settings_pages.h"
#include "shell/composition/app_composition.h"
#include "shell/root/root_view.h"

#include <QPointer>

namespace mofan {

namespace {

// Keeps the repository alive while it empties the stored user.
QCoro::Task<> settingsClearStoredUser(std::shared_ptr<UserRepository> repository)
{
    co_await repository->clearStoredUser();
}

// What the pages are made with, looked up when a page is built.
SettingsPagesOptions settingsPagesFromRegistry(ServiceRegistry& registry)
{
    ServiceRegistry* r = &registry;
    SettingsPagesOptions options;
    if (registry.isRegistered<NotificationSettingsCubit>())
        options.notifications = registry.get<NotificationSettingsCubit>();
    options.dataPaths = registry.get<DataPathConfig>();
    if (registry.isRegistered<EditorCommandShortcuts>())
        options.editorShortcuts = registry.get<EditorCommandShortcuts>();
    options.makeUserBloc = [r](const Ref<UserInfo>& user) { return r->get<SettingsUserBloc>(user); };
    options.relaunch = [] { return launchApp(); };
    options.clearStoredUser = [r] { return settingsClearStoredUser(r->get<UserRepository>()); };
    options.checkForUpdates = [] { return triggerUpdateCheck(); };
    return options;
}

SettingsDialog* buildSettingsDialog(const SettingsEntryContext& entry, ServiceRegistry& registry)
{
    SettingsDialog::Options options;
    options.userProfile = entry.profile;
    options.bloc = registry.get<SettingsDialogBloc>(entry.profile);
    options.appearance = entry.root.appearanceSettings();
    options.pages = entry.pages;
    auto* dialog = new SettingsDialog(std::move(options));
    QPointer<SettingsDialog> shown(dialog);
    // Set after construction: it needs the dialog it closes.
    dialog->setSignedOut([shown] {
        if (shown)
            closeModalDialog(shown);
        runDetached(launchApp());
    });
    return dialog;
}

} // namespace

void registerSettings(AppComposition& app)
{
    ServiceRegistry& registry = app.registry();
    ServiceRegistry* r = &registry;
    // Made now, so the stored flag is being read before any page asks for it.
    registry.registerSingleton<NotificationSettingsCubit>(
        NotificationSettingsCubit::create(registry.get<KeyValueStore>()));
    // A new one each time the settings dialog or its user page opens.
    registry.registerFactoryParam<SettingsDialogBloc, Ref<UserInfo>>(
        [](const Ref<UserInfo>& profile) { return std::make_shared<SettingsDialogBloc>(profile); });
    registry.registerFactoryParam<SettingsUserBloc, Ref<UserInfo>>([r](const Ref<UserInfo>& profile) {
        return std::make_shared<SettingsUserBloc>(profile, r->get<UserRepository>());
    });
    // The editor's rebindable commands, shared by every editor and the
    // shortcuts page; the user's file is applied as soon as they are made.
    registry.registerLazySingleton<EditorCommandShortcuts>([r] {
        auto commands = std::make_shared<EditorCommandShortcuts>();
        runDetached(loadShortcuts(std::make_shared<ShortcutsStore>(r->get<DataPathConfig>()), commands));
        return commands;
    });

    // The run's one instance, as the registry holds it.
    app.addAppHolders([r](RootView& root) {
        root.provide<NotificationSettingsCubit>([r] { return r->get<NotificationSettingsCubit>(); });
    });

    for (SettingsPageContribution& page : settingsDialogPages([r] { return settingsPagesFromRegistry(*r); }))
        app.addSettingsPage(std::move(page));
    app.setSettingsEntry([r](const SettingsEntryContext& entry) {
        runDetached(showModalDialog(buildSettingsDialog(entry, *r), entry.over));
    });
}

} // namespace mofan
