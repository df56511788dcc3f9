#include "core/update/version_check.h"

#include "core/api/api_client.h"
#include "core/logging/log.h"
#include "core/logging/log_text.h"
#include "core/platform/platform_info.h"
#include "records/json_read.h"

namespace mofan {

namespace {

QString optionalText(const Json& data, const char* key, const QString& fallback)
{
    const Json* member = findMember(data, key);
    if (!member || member->is_null())
        return fallback;
    if (!member->is_string())
        throw JsonReadError(key, "is not a text");
    return QString::fromStdString(member->get<std::string>());
}

bool optionalBool(const Json& data, const char* key, bool fallback)
{
    const Json* member = findMember(data, key);
    if (!member || member->is_null())
        return fallback;
    if (!member->is_boolean())
        throw JsonReadError(key, "is not a boolean");
    return member->get<bool>();
}

} // namespace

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
    const Json data = reply.value().data.valueOr(Json::object());
    result.latestVersion = optionalText(data, "latest_version", QString());
    result.needUpdate = optionalBool(data, "need_update", false);
    result.updateUrl = optionalText(data, "update_url", QString());
    result.forceUpdate = optionalBool(data, "force_update", false);
    co_return result;
}

QCoro::Task<> checkForUpdatesSilently(std::function<void()> markUpdate)
{
    try {
        const VersionCheckResult result = co_await checkClientVersion();
        if (result.needUpdate && markUpdate)
            markUpdate();
    } catch (...) {
        logError(QStringLiteral("Silent update check failed: ") + describeException(std::current_exception()));
    }
}

} // namespace mofan
