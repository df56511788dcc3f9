/*
 * Plugs the analytics into the application by handing it two factories, one for the sync task and
 * one for the data page.
 */
#include "analytics/register_analytics.h"

#include "accounts/services/cookie_store.h"
#include "analytics/analytics_sync_task.h"
#include "analytics/views/analytics_page.h"
#include "core/launch/launch_composition.h"
#include "core/registry/service_registry.h"
#include "shell/composition/app_composition.h"
#include "shell/router/app_routes.h"

namespace mofan {

void registerAnalytics(AppComposition& app)
{
    // The factory keeps these two pointers, so the clock and the registry have to outlive it.
    Clock* clock = &app.clock();
    ServiceRegistry* registry = &app.registry();
    app.setLaunchTask(LaunchStep::analyticsSync, [clock, registry](const LaunchTaskInputs&) {
        // An empty Sync makes the task build its default one.
        return std::make_shared<AnalyticsSyncTask>(*clock, AnalyticsSyncTask::Sync {}, registry->get<CookieStore>());
    });
    app.setPage(routes::data, [](const PageContext&) -> QWidget* { return new AnalyticsPage(); });
}

} // namespace mofan
