/*
 * Registers a factory for each sign-in bloc, then gives the application its table of pages. The
 * factories hold a pointer to the registry and look up UserRepository only when they run, so the
 * registry must outlive them.
 */
#include "signin/register_signin.h"

#include "core/account/user_repository.h"
#include "core/launch/launch_app.h"
#include "core/registry/service_registry.h"
#include "kit/i18n/localization.h"
#include "shell/composition/app_composition.h"
#include "signin/state/qr_login_bloc.h"
#include "signin/state/sign_in_bloc.h"
#include "signin/state/sign_up_bloc.h"
#include "signin/state/start_screen_bloc.h"
#include "signin/views/sign_in_pages.h"

namespace mofan {

void registerSignin(AppComposition& app)
{
    ServiceRegistry& registry = app.registry();
    ServiceRegistry* r = &registry;
    registry.registerFactory<SignInBloc>([r] {
        return std::make_shared<SignInBloc>(r->get<UserRepository>(), [] { return launchApp(); });
    });
    // The key is translated when a check fails, not here, so the message follows the language of
    // that moment.
    registry.registerFactory<SignUpBloc>([r] {
        return std::make_shared<SignUpBloc>(r->get<UserRepository>(), [](const QString& key) { return i18n(key); });
    });
    registry.registerFactory<QrLoginBloc>([r] { return std::make_shared<QrLoginBloc>(r->get<UserRepository>()); });
    registry.registerFactory<StartScreenBloc>(
        [r] { return std::make_shared<StartScreenBloc>(r->get<UserRepository>()); });

    // Filled first, so that setPages receives the finished table.
    RootPageTable pages;
    addSignInPages(pages, registry);
    app.setPages(pages);
}

} // namespace mofan
