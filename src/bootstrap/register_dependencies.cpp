#include "bootstrap/register_dependencies.h"

#include "core/account/user_repository.h"
#include "core/api/auth_bloc.h"
#include "core/cloud/image_cache_service.h"
#include "core/config/environment_file.h"
#include "core/database/database_manager.h"
#include "core/launch/app_launcher.h"
#include "core/launch/data_path_config.h"
#include "core/launch/launch_app.h"
#include "core/launch/test_data_path_config.h"
#include "core/platform/connectivity_monitor.h"
#include "core/registry/service_registry.h"
#include "core/state/run_detached.h"
#include "core/storage/preferences_key_value_store.h"
#include "editor/commands/editor_command_shortcuts.h"
#include "instant_creation/image_clipboard_service.h"
#include "kit/dialogs/dialog_insufficient_points_presenter.h"
#include "kit/feedback/window_toast_presenter.h"
#include "kit/i18n/localization.h"
#include "notifications/state/notification_cubit.h"
#include "platform/files/file_picker_service.h"
#include "scheduled_tasks/task_runner_service.h"
#include "settings/services/editor_shortcuts_loader.h"
#include "settings/services/shortcuts_store.h"
#include "settings/state/notification_settings_cubit.h"
#include "settings/state/settings_dialog_bloc.h"
#include "settings/state/settings_user_bloc.h"
#include "signin/state/qr_login_bloc.h"
#include "signin/state/sign_in_bloc.h"
#include "signin/state/sign_up_bloc.h"
#include "signin/state/start_screen_bloc.h"
#include "virtual_humans/state/memory_documents_bloc.h"
#include "virtual_humans/state/virtual_human_list_bloc.h"
#include "workspace/services/document_service.h"
#include "workspace/state/view_list_bloc.h"

namespace mofan {

namespace {

void registerAccountGroup(ServiceRegistry& registry)
{
    ServiceRegistry* r = &registry;
    registry.registerFactory<UserRepository>([] { return std::make_shared<UserRepository>(); });
    registry.registerFactory<SignInBloc>([r] {
        return std::make_shared<SignInBloc>(r->get<UserRepository>(), [] { return launchApp(); });
    });
    registry.registerFactory<SignUpBloc>([r] {
        return std::make_shared<SignUpBloc>(r->get<UserRepository>(), [](const QString& key) { return i18n(key); });
    });
    registry.registerFactory<QrLoginBloc>([r] { return std::make_shared<QrLoginBloc>(r->get<UserRepository>()); });
    registry.registerSingleton<AuthBloc>(std::make_shared<AuthBloc>());
    registry.registerFactory<StartScreenBloc>(
        [r] { return std::make_shared<StartScreenBloc>(r->get<UserRepository>()); });
    // Listens from its first lookup (the connectivity task) until that task's
    // disposal cancels it.
    registry.registerLazySingleton<ConnectivityMonitor>([] { return std::make_shared<ConnectivityMonitor>(); });
}

void registerNotificationAndTaskGroup(ServiceRegistry& registry)
{
    // Made now, so the stored flag is being read before any page asks for it.
    registry.registerSingleton<NotificationSettingsCubit>(
        NotificationSettingsCubit::create(registry.get<KeyValueStore>()));
    registry.registerLazySingleton<TaskRunnerService>([] { return std::make_shared<TaskRunnerService>(); });
    // The main frame makes the notification centre's one cubit; it starts on
    // its first page at once.
    registry.registerFactory<NotificationCubit>([] { return NotificationCubit::create(); });
}

void registerWorkspaceGroup(ServiceRegistry& registry)
{
    ServiceRegistry* r = &registry;
    registry.registerLazySingleton<DocumentService>(
        [r] { return std::make_shared<DocumentService>(r->get<DatabaseManager>()); });
    // The home frame makes one for the workspace it lists; it starts loading at once.
    registry.registerFactoryParam<ViewListBloc, UserWorkspace>([r](const UserWorkspace& workspace) {
        return ViewListBloc::create(workspace, r->get<DatabaseManager>());
    });
}

void registerVirtualHumanGroup(ServiceRegistry& registry)
{
    // Each screen that offers virtual humans makes its own; it starts loading at once.
    registry.registerFactory<VirtualHumanListBloc>([] { return createVirtualHumanListBloc(); });
    // One per view that shows a virtual human's memory, for that persona's id;
    // it starts loading at once.
    registry.registerFactoryParam<MemoryDocumentsBloc, QString>(createMemoryDocumentsBloc);
}

void registerSettingsGroup(ServiceRegistry& registry)
{
    // A new one each time the settings dialog or its user page opens.
    registry.registerFactoryParam<SettingsDialogBloc, Ref<UserInfo>>(
        [](const Ref<UserInfo>& profile) { return std::make_shared<SettingsDialogBloc>(profile); });
    registry.registerFactoryParam<SettingsUserBloc, Ref<UserInfo>>(
        [](const Ref<UserInfo>& profile) { return std::make_shared<SettingsUserBloc>(profile); });
    // The editor's rebindable commands, shared by every editor and the
    // shortcuts page; the user's file is applied as soon as they are made.
    ServiceRegistry* r = &registry;
    registry.registerLazySingleton<EditorCommandShortcuts>([r] {
        auto commands = std::make_shared<EditorCommandShortcuts>();
        runDetached(loadShortcuts(std::make_shared<ShortcutsStore>(r->get<DataPathConfig>()), commands));
        return commands;
    });
}

} // namespace

std::shared_ptr<DatabaseManager> processDatabaseManager()
{
    static std::shared_ptr<DatabaseManager> manager;
    if (!manager) {
        DatabaseManager::Options options;
        const auto suffix = EnvironmentFile::instance().find(QString::fromLatin1(DatabaseManager::kKeySuffixSetting));
        options.keySuffix = suffix.value_or(QString()).toLatin1();
        manager = DatabaseManager::create(std::move(options));
    }
    return manager;
}

void registerCoreServices(ServiceRegistry& registry, Environment environment)
{
    ServiceRegistry* r = &registry;
    registry.registerFactory<KeyValueStore>([] { return std::make_shared<PreferencesKeyValueStore>(); });
    registry.registerFactory<FilePickerService>([] { return std::make_shared<FilePickerService>(); });
    if (environment == Environment::unitTest) {
        registry.registerFactory<DataPathConfig>([] { return std::make_shared<TestDataPathConfig>(); });
    } else {
        registry.registerFactory<DataPathConfig>([r, environment] {
            return std::make_shared<DataPathConfig>(r->get<KeyValueStore>(), environment);
        });
    }
    registry.registerFactory<ImageClipboardService>([] { return std::make_shared<ImageClipboardService>(); });
    registry.registerAsyncSingleton<ImageCacheService>([]() -> QCoro::Task<std::shared_ptr<ImageCacheService>> {
        co_return std::make_shared<ImageCacheService>();
    });
    registry.registerFactory<DatabaseManager>([] { return processDatabaseManager(); });
    // How the widget-free services above show their error toasts.
    registry.registerSingleton<ToastPresenter>(std::make_shared<WindowToastPresenter>());
    // How the balance check tells that the points are used up.
    registry.registerSingleton<InsufficientPointsPresenter>(std::make_shared<DialogInsufficientPointsPresenter>());
}

QCoro::Task<> registerDependencies(ServiceRegistry& registry, Environment environment,
                                   std::shared_ptr<LaunchOptions> options)
{
    registerLauncher(registry, environment, std::move(options));
    registerCoreServices(registry, environment);
    registerAccountGroup(registry);
    registerNotificationAndTaskGroup(registry);
    registerSettingsGroup(registry);
    registerWorkspaceGroup(registry);
    registerVirtualHumanGroup(registry);
    co_return;
}

} // namespace mofan
