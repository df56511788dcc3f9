/*
 * Registers the core's services in the run's registry and hands the launch its core steps. Most
 * registrations are functions that make the object on demand, so little is built here beyond the
 * AuthBloc. The database manager stands apart: it belongs to the process, and each run's registry
 * only points to it. The launch composition and its registry must outlive the functions registered
 * here, which hold plain pointers to them.
 */
#include "core/register_core.h"

#include "core/account/user_repository.h"
#include "core/api/auth_bloc.h"
#include "core/cloud/image_cache_service.h"
#include "core/config/environment_file.h"
#include "core/database/database_manager.h"
#include "core/launch/app_launcher.h"
#include "core/launch/connectivity_task.h"
#include "core/launch/data_directory_task.h"
#include "core/launch/data_path_config.h"
#include "core/launch/launch_composition.h"
#include "core/launch/platform_error_task.h"
#include "core/launch/platform_info_task.h"
#include "core/launch/test_data_path_config.h"
#include "core/launch/update_feed_task.h"
#include "core/platform/connectivity_monitor.h"
#include "core/registry/service_registry.h"
#include "core/storage/preferences_key_value_store.h"

#include <QCoreApplication>
#include <QPointer>

namespace mofan {

std::shared_ptr<DatabaseManager> processDatabaseManager()
{
    // This static reference keeps the manager alive whatever happens to the registries that hand
    // it out.
    static std::shared_ptr<DatabaseManager> manager;
    if (!manager) {
        DatabaseManager::Options options;
        // The key suffix is read once, when the manager is made; a later change of the environment
        // file has no effect on it.
        const auto suffix = EnvironmentFile::instance().find(QString::fromLatin1(DatabaseManager::kKeySuffixSetting));
        options.keySuffix = suffix.value_or(QString()).toLatin1();
        manager = DatabaseManager::create(std::move(options));
    }
    // A process that tears its application down (the tests do) would otherwise
    // run the jobs still queued during its exit, beside the crypto library's
    // own cleanup: the databases finish them and close with the application.
    static QPointer<QCoreApplication> closesWith;
    // A QPointer turns null when its application is destroyed, so the next application gets a
    // routine of its own, even at the same memory address. Repeated calls under one application
    // add no second routine.
    if (QCoreApplication* app = QCoreApplication::instance(); app && closesWith != app) {
        closesWith = app;
        // Post routines run while the application is being destroyed. They are plain function
        // pointers, so the lambda can capture nothing and fetches the manager again.
        qAddPostRoutine([] { processDatabaseManager()->closeAll(); });
    }
    return manager;
}

void registerCore(LaunchComposition& launch)
{
    ServiceRegistry& registry = launch.registry();
    const Environment environment = launch.environment();
    ServiceRegistry* r = &registry;
    registerLauncher(registry, environment, launch.launchOptions());

    registry.registerFactory<KeyValueStore>([] { return std::make_shared<PreferencesKeyValueStore>(); });
    // Exactly one variant is registered, since the registry refuses a second registration of a
    // type.
    if (environment == Environment::unitTest) {
        registry.registerFactory<DataPathConfig>([] { return std::make_shared<TestDataPathConfig>(); });
    } else {
        registry.registerFactory<DataPathConfig>([r, environment] {
            // The key-value store is looked up each time a config is made, so it only has to be
            // registered by then.
            return std::make_shared<DataPathConfig>(r->get<KeyValueStore>(), environment);
        });
    }
    registry.registerAsyncSingleton<ImageCacheService>([]() -> QCoro::Task<std::shared_ptr<ImageCacheService>> {
        co_return std::make_shared<ImageCacheService>();
    });
    // A factory although each call returns the same object: the registry's reset disposes only of
    // lazy singletons, so the open databases are left alone.
    registry.registerFactory<DatabaseManager>([] { return processDatabaseManager(); });

    registry.registerFactory<UserRepository>([] { return std::make_shared<UserRepository>(); });
    // Made now: the API clients add the expired-login event to it, the main
    // frame listens.
    registry.registerSingleton<AuthBloc>(std::make_shared<AuthBloc>());
    // Listens from its first lookup (the connectivity task) until that task's
    // disposal cancels it.
    registry.registerLazySingleton<ConnectivityMonitor>([] { return std::make_shared<ConnectivityMonitor>(); });

    launch.setLaunchTask(LaunchStep::platformErrorHandler,
                         [](const LaunchTaskInputs&) { return std::make_shared<PlatformErrorTask>(); });
    launch.setLaunchTask(LaunchStep::dataDirectory, [](const LaunchTaskInputs& inputs) {
        return std::make_shared<DataDirectoryTask>(inputs.dataDirectory);
    });
    launch.setLaunchTask(LaunchStep::platformInfo,
                         [](const LaunchTaskInputs&) { return std::make_shared<PlatformInfoTask>(); });
    LaunchComposition* composition = &launch;
    // Captures the pointer by value, as the reference parameter's scope ends with registerCore.
    launch.setLaunchTask(LaunchStep::connectivity, [composition](const LaunchTaskInputs&) {
        ConnectivityTask::Options options;
        // First frame and clock are asked for when the task is made, not at registration. The
        // options keep a pointer to the clock, so the composition has to outlive the task.
        options.startAfter = composition->firstFrame();
        options.clock = &composition->clock();
        return std::make_shared<ConnectivityTask>(std::move(options));
    });
    launch.setLaunchTask(LaunchStep::updateFeed,
                         [](const LaunchTaskInputs&) { return std::make_shared<UpdateFeedTask>(); });
}

} // namespace mofan
