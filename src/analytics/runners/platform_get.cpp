/*
 * Builds GET requests to platform hosts and turns a raised error into a failed login outcome.
 */
#include "analytics/runners/platform_get.h"

#include "core/sites/platform_sites.h"

#include <utility>

namespace mofan {

QCoro::Task<HttpReply> platformGet(PlatformSite site, const QString& pathAndQuery, OutsideHeaders headers)
{
    OutsideRequest request;
    request.url = PlatformSites::url(site, pathAndQuery);
    request.headers = std::move(headers);
    // Returns the task without being a coroutine itself, so the referenced path is already used up
    // when the caller awaits.
    return sendOutsideRequest(std::move(request));
}

void failOutcome(UserInfoResult& outcome, const std::exception& error)
{
    outcome.code = -1;
    outcome.msg = runnerErrorText(error);
    outcome.data = nullptr;
}

QString runnerErrorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace mofan
