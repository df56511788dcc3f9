#include "core/update/app_updater.h"

#include "core/logging/log.h"
#include "core/logging/log_text.h"

#include <stdexcept>

namespace mofan {

AppUpdater& AppUpdater::instance()
{
    static AppUpdater updater;
    return updater;
}

QCoro::Task<> AppUpdater::checkForUpdates()
{
    if (!checkHandler_)
        throw std::runtime_error("No application updater on this platform");
    if (feedUrl_.isEmpty())
        throw std::runtime_error("The update feed address is not set");
    auto handler = checkHandler_;
    co_await handler(feedUrl_);
}

QCoro::Task<> triggerUpdateCheck()
{
    co_await AppUpdater::instance().checkForUpdates();
}

QCoro::Task<> checkForUpdateNow()
{
    try {
        co_await triggerUpdateCheck();
    } catch (...) {
        logError(QStringLiteral("Trigger update failed: ") + describeException(std::current_exception()));
    }
}

} // namespace mofan
