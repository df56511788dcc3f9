/*
 * Wires the account features into the composition: services into the registry, one step into the
 * launch sequence and one page into the router. Most of what is handed over are callbacks, so
 * their bodies run when the registry, the launch or the router calls them, not during this
 * function. They look up their dependencies through the registry at that moment.
 */
#include "accounts/register_accounts.h"

#include "accounts/fetch_browser_info_task.h"
#include "accounts/services/cookie_store.h"
#include "accounts/state/platform_bloc.h"
#include "accounts/state/task_publish_account_loader.h"
#include "accounts/views/platform_account_list_pane.h"
#include "accounts/views/platform_accounts_page.h"
#include "core/config/environment_file.h"
#include "core/launch/launch_composition.h"
#include "core/registry/service_registry.h"
#include "core/storage/key_value_store.h"
#include "shell/composition/app_composition.h"
#include "shell/router/app_routes.h"

namespace mofan {

void registerAccounts(AppComposition& app)
{
    // The callbacks below copy this pointer, so the registry must outlive them.
    ServiceRegistry* registry = &app.registry();
    registry->registerLazySingleton<CookieStore>([registry] {
        // A setting that is not found becomes an empty suffix and the store is still built; the
        // refusal comes later, from CookieStore::keyBytes.
        const auto suffix = EnvironmentFile::instance().find(QString::fromLatin1(CookieStore::kKeySuffixSetting));
        return std::make_shared<CookieStore>(registry->get<KeyValueStore>(), suffix.value_or(QString()).toUtf8());
    });
    // A new holder for every view that shows bound accounts.
    registry->registerFactory<PlatformBloc>([registry] { return std::make_shared<PlatformBloc>(registry->get<CookieStore>()); });
    // The scheduled-task runner's panel lists the accounts a task publishes with.
    registry->registerSingleton<TaskPublishAccountSource>(std::make_shared<TaskPublishAccountSource>(
        TaskPublishAccountSource{taskPublishAccountLoader([registry] { return registry->get<PlatformBloc>(); })}));

    LaunchComposition* at = &app;
    app.setLaunchTask(LaunchStep::browserIdentity, [at](const LaunchTaskInputs&) {
        FetchBrowserInfoTask::Options options;
        // Read when the launch callback runs, so the composition must still exist then.
        options.startAfter = at->firstFrame();
        options.clock = &at->clock();
        return std::make_shared<FetchBrowserInfoTask>(std::move(options));
    });

    app.setPage(routes::platform, [registry](const PageContext&) -> QWidget* {
        const auto cookies = registry->get<CookieStore>();
        auto bloc = std::make_shared<PlatformBloc>(cookies, PlatformAccountListPane::kPageSize);
        return new PlatformAccountsPage(std::move(bloc), PlatformLoginSupport {cookies, defaultWebViewFactory()});
    });
}

} // namespace mofan
