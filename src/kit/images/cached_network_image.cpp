#include "kit/images/cached_network_image.h"

#include "core/cloud/app_cache_manager.h"

#include <QDebug>

namespace mofan {

QCoro::Task<QImage> loadImageThroughCache(std::shared_ptr<AppCacheManager> manager, QString url,
                                          RequestHeaders headers)
{
    QString file;
    try {
        file = co_await manager->getSingleFile(url, std::move(headers));
    } catch (const std::exception& e) {
        // The view shows its failure state; the reason is for the console.
        qDebug().noquote() << QStringLiteral("图片加载失败: ") + QString::fromUtf8(e.what());
        co_return QImage();
    }
    co_return QImage(file);
}

QCoro::Task<QImage> loadCachedNetworkImage(QString url)
{
    std::shared_ptr<AppCacheManager> manager;
    try {
        manager = co_await getAppCacheManager();
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("图片加载失败: ") + QString::fromUtf8(e.what());
        co_return QImage();
    }
    co_return co_await loadImageThroughCache(std::move(manager), std::move(url));
}

} // namespace mofan
