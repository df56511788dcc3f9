/*
 * Gives the fixed listing order of the sources and finds the bundled logo that belongs to a key.
 */
#include "topics/models/hot_sources.h"

#include "core/config/asset_path.h"

namespace mofan {

const QStringList& hotSourceDisplayOrder()
{
    static const QStringList order = {hot_sources::toutiao, hot_sources::tencent, hot_sources::thepaper,
                                      hot_sources::netease, hot_sources::zhihu,   hot_sources::baidu,
                                      hot_sources::weibo,   hot_sources::sspai,   hot_sources::kr36};
    return order;
}

std::optional<QString> hotSourceLogoFile(const QString& key)
{
    // Without this check an empty key would ask for a file named just ".png".
    if (key.isEmpty())
        return std::nullopt;
    return bundledAssetFilePath(QStringLiteral("assets/images/platform_logos/") + key + QStringLiteral(".png"));
}

} // namespace mofan
