/*
 * Asks the server whether the installed version is still current and turns the answer into a
 * result with defaults for what is missing. The silent check builds on that request and passes on
 * only the fact that an update is needed.
 */
#include "core/update/version_check.h"

#include "core/api/api_client.h"
#include "core/logging/log.h"
#include "core/logging/log_text.h"
#include "core/platform/platform_info.h"
#include "records/json_read.h"

namespace mofan {

QCoro::Task<VersionCheckResult> checkClientVersion()
{
    const PackageInfo package = co_await PlatformInfo::packageInfo();
    Json body = Json::object();
    body["version"] = jsonText(package.version);
    body["platform"] = "windows";
    const ApiClient client = co_await createApiClient();
    const auto reply = co_await client.postJson(QStringLiteral("/api/v1/check-version"), body);
    VersionCheckResult result;
    if (reply.isLeft()) {
        result.latestVersion = package.version;
        co_return result;
    }
    // A successful reply without data is read as an empty object, so latestVersion ends up empty
    // here, not the installed version as on a failed reply.
    const Json data = reply.value().data.valueOr(Json::object());
    result.latestVersion = optionalText(data, "latest_version").valueOr(QString());
    result.needUpdate = optionalBool(data, "need_update").valueOr(false);
    result.updateUrl = optionalText(data, "update_url").valueOr(QString());
    result.forceUpdate = optionalBool(data, "force_update").valueOr(false);
    co_return result;
}

QCoro::Task<> checkForUpdatesSilently(std::function<void()> markUpdate)
{
    try {
        const VersionCheckResult result = co_await checkClientVersion();
        // Only needUpdate counts here; forceUpdate without it does not trigger the call.
        if (result.needUpdate && markUpdate)
            markUpdate();
    } catch (...) {
        logError(QStringLiteral("Silent update check failed: ") + describeException(std::current_exception()));
    }
}

} // namespace mofan
