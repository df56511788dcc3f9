/*
 * Uploads a local picture and builds its public address from the user's storage domain and the
 * object key. Missing pieces end in an empty optional.
 */
#include "core/cloud/storage_image_url.h"

#include "core/cloud/image_cache_service.h"
#include "core/user/current_user.h"

#include <exception>

namespace mofan {

QCoro::Task<std::optional<QString>> currentStorageDomain()
{
    // The await is inside the try block, so a failed read of the user also counts as having no
    // domain.
    try {
        const auto user = co_await readCurrentUser();
        if (!user || !user->configs || !user->configs->aliyunDomain)
            co_return std::nullopt;
        const QString domain = user->configs->aliyunDomain.value();
        if (domain.isEmpty())
            co_return std::nullopt;
        co_return std::optional<QString>(domain);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> uploadAndGetPublicUrl(std::shared_ptr<ImageCacheService> images, QString path)
{
    const std::optional<CloudUploadResult> uploaded = co_await images->uploadLocalFileToCloud(path);
    // An empty key would leave an address that names no object.
    if (!uploaded || uploaded->objectKey.isEmpty())
        co_return std::nullopt;
    const QString key = uploaded->objectKey;
    const std::optional<QString> domain = co_await currentStorageDomain();
    if (!domain)
        co_return std::nullopt;
    // The domain is used exactly as stored: "d" and key "u/a.png" give "d/u/a.png".
    co_return std::optional<QString>(*domain + QLatin1Char('/') + key);
}

} // namespace mofan
