#include "publishing/services/publish_form_config_api.h"

#include "core/api/api_client.h"
#include "core/logging/log.h"
#include "records/json_read.h"

namespace mofan {

namespace {

// The data of a success reply to a GET of the path.
QCoro::Task<std::optional<Json>> publishFormConfigData(QString path)
{
    try {
        const ApiClient client = co_await createApiClient();
        const Result<ApiResult> reply = co_await client.get(path);
        if (reply.isRight() && reply.value().success && reply.value().data)
            co_return reply.value().data.value();
    } catch (const std::exception& error) {
        logWarning(QStringLiteral("Loading ") + path + QStringLiteral(" failed: ") + QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

template <class Config>
std::optional<Config> readPublishFormConfig(const std::optional<Json>& data)
{
    if (!data)
        return std::nullopt;
    try {
        return Config::fromJson(*data);
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

} // namespace

QCoro::Task<std::optional<ToutiaoConfig>> loadToutiaoConfig()
{
    const QString path = QString::fromLatin1(kToutiaoConfigPath);
    const std::optional<Json> data = co_await publishFormConfigData(path);
    co_return readPublishFormConfig<ToutiaoConfig>(data);
}

QCoro::Task<std::optional<ZhihuConfig>> loadZhihuConfig()
{
    const QString path = QString::fromLatin1(kZhihuConfigPath);
    const std::optional<Json> data = co_await publishFormConfigData(path);
    co_return readPublishFormConfig<ZhihuConfig>(data);
}

} // namespace mofan
