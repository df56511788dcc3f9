/*
 * Joins the configured base URL and the feed path, and hands the result to the updater.
 */
#include "core/launch/update_feed_task.h"

#include "core/config/app_settings.h"
#include "core/update/app_updater.h"

namespace mofan {

QCoro::Task<> UpdateFeedTask::run(LaunchContext&)
{
    AppUpdater::instance().setFeedUrl(AppSettings::instance().baseUrl() + QStringLiteral("/api/v1/auto-updater"));
    co_return;
}

} // namespace mofan
