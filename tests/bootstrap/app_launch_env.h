#pragma once
// What a test of whole launcher runs sets up: the loopback server as the API
// and the environment file that names it, the app's translations, and the
// app's own launch plan with the browser identity taken from the test's probe
// on the run's clock.
#include "accounts/fetch_browser_info_task.h"
#include "bootstrap/app_launch_plan.h"
#include "core/clock/fake_clock.h"
#include "core/config/asset_path.h"
#include "core/config/environment_file.h"
#include "core/launch/launch_app.h"
#include "kit/i18n/localization.h"
#include "shell/composition/app_composition.h"
#include "support/scoped_settings.h"

#include <QString>

#include <functional>
#include <utility>

namespace mofan::test {

inline void useServerAsTheApi(ScopedSettings& settings, const QString& supportFolder, const QString& baseUrl)
{
    settings->setSupportFolder(supportFolder);
    settings->setBaseUrl(baseUrl);
    EnvironmentFile::instance().setValues({{QStringLiteral("BASE_URL"), baseUrl},
                                           {QStringLiteral("DATABASE_KEY_SUFFIX"),
                                            QStringLiteral("00112233445566778899aabbccddeeff00112233")}});
    Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
}

// Every run is composed as the app composes it; `composed` sees each
// composition after that.
inline void useAppLaunchPlan(FakeClock& clock, FetchBrowserInfoTask::BrowserProbe probe, std::function<void(AppComposition&)> composed)
{
    LaunchComposition::Options options;
    options.clock = &clock;
    setLaunchPlan(makeAppLaunchPlan(options, [probe = std::move(probe), composed = std::move(composed)](
                                                 AppComposition& app) {
        LaunchComposition* at = &app;
        app.setLaunchTask(LaunchStep::browserIdentity, [at, probe](const LaunchTaskInputs&) {
            FetchBrowserInfoTask::Options browser;
            browser.probe = probe;
            browser.clock = &at->clock();
            return std::make_shared<FetchBrowserInfoTask>(std::move(browser));
        });
        if (composed)
            composed(app);
    }));
}

} // namespace mofan::test
