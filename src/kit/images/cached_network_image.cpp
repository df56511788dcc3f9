#include "kit/images/cached_network_image.h"

#include "core/cloud/app_cache_manager.h"

#include <QDebug>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace mofan {

namespace {

// The manager's file of the address; "" when it cannot be had.
QCoro::Task<QString> cachedImageFile(std::shared_ptr<AppCacheManager> manager, QString url, RequestHeaders headers)
{
    try {
        co_return co_await manager->getSingleFile(url, std::move(headers));
    } catch (const std::exception& e) {
        // The view shows its failure state; the reason is for the console.
        qDebug().noquote() << QStringLiteral("图片加载失败: ") + QString::fromUtf8(e.what());
    }
    co_return QString();
}

QImage readCachedImageFile(const QString& file)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    return reader.read();
}

// A file that is no picture (a server's error page answered with 200) is
// not kept for the address: the next view asks for it again.
QImage keptOnlyIfPicture(AppCacheManager& manager, const QString& url, QImage image)
{
    if (image.isNull())
        manager.forget(url);
    return image;
}

} // namespace

QCoro::Task<QImage> loadImageThroughCache(std::shared_ptr<AppCacheManager> manager, QString url,
                                          RequestHeaders headers)
{
    const QString file = co_await cachedImageFile(manager, url, std::move(headers));
    if (file.isEmpty())
        co_return QImage();
    co_return keptOnlyIfPicture(*manager, url, QImage(file));
}

QCoro::Task<QImage> loadImageThroughCacheOffThread(std::shared_ptr<AppCacheManager> manager, QString url,
                                                   RequestHeaders headers)
{
    const QString file = co_await cachedImageFile(manager, url, std::move(headers));
    if (file.isEmpty())
        co_return QImage();
    QImage image = co_await QtConcurrent::run(readCachedImageFile, file);
    co_return keptOnlyIfPicture(*manager, url, std::move(image));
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
