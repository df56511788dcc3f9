// What the accounts add to every run: the cookie store keyed with the ".env"
// setting, the browser-identity step and a holder of bound accounts per view.
#include "accounts/register_accounts.h"

#include "accounts/services/cookie_store.h"
#include "accounts/state/platform_bloc.h"
#include "core/config/environment_file.h"
#include "core/launch/launch_options.h"
#include "core/registry/service_registry.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "shell/composition/app_composition.h"
#include "shell/router/app_routes.h"
#include "support/async.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::runTask;

// The expected header can only come out if the whole chain is wired: the suffix from the
// environment file, the user from the preferences and the cookie store that registerAccounts adds.
// The 19 characters of the uuid and the 13 of the suffix make a key of 32 bytes.
TEST(RegisterAccounts, TheCookieStoreTakesItsKeySuffixFromTheEnvironmentFile)
{
    QTemporaryDir dir;
    auto prefs = std::make_shared<PreferencesKeyValueStore>(dir.filePath(QStringLiteral("prefs.json")));
    runTask(prefs->write(QString::fromLatin1(kStoredUserKey), QStringLiteral(R"({"uuid":"1888081167047983104"})")));
    EnvironmentFile::instance().setValues({{QStringLiteral("COOKIE_KEY_SUFFIX"), QStringLiteral("0123456789abc")}});

    ServiceRegistry registry;
    // The factory hands out the very object the user was written to, so the cookie store finds
    // that user's uuid.
    registry.registerFactory<KeyValueStore>([prefs] { return prefs; });
    AppComposition composition(registry, Environment::unitTest, std::make_shared<LaunchOptions>());
    registerAccounts(composition);

    auto store = registry.get<CookieStore>();
    EXPECT_EQ(registry.get<CookieStore>(), store) << "one per run";
    EXPECT_EQ(runTask(store->buildCookieHeader(
                  QStringLiteral("AAECAwQFBgcICQoLDA0OD7VTicU1O78PIHlB9r40b8wXtD20UirhesaFEuDovGH4"))),
              QStringLiteral("a=1"));
    EXPECT_TRUE(composition.hasLaunchTask(LaunchStep::browserIdentity));

    auto accounts = registry.get<PlatformBloc>();
    // The first holder is still held by `accounts`, so the second cannot be given the same address
    // and the comparison of pointers is sound.
    EXPECT_NE(registry.get<PlatformBloc>(), accounts) << "each view of bound accounts makes its own";
    EXPECT_EQ(accounts->initialPageSize(), 50);
    EXPECT_TRUE(composition.contributions().pages.contains(routes::platform)) << "the accounts page";
}
