#include "analytics/register_analytics.h"

#include "analytics/analytics_sync_task.h"
#include "core/launch/launch_composition.h"

namespace mofan {

void registerAnalytics(LaunchComposition& launch)
{
    Clock* clock = &launch.clock();
    launch.setLaunchTask(LaunchStep::analyticsSync,
                         [clock](const LaunchTaskInputs&) { return std::make_shared<AnalyticsSyncTask>(*clock); });
}

} // namespace mofan
