/*
 * Sends image requests to one replaceable loader, held in a function-local static that starts as
 * the plain download; setImageLoader() swaps it and loadNetworkImage() runs the current one.
 */
#include "kit/images/network_image.h"

#include "core/api/network_access.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <memory>

namespace mofan {

namespace {

QCoro::Task<QImage> downloadImage(QString url)
{
    const QNetworkRequest request = NetworkAccess::credentialFreeRequest(QUrl(url));
    std::unique_ptr<QNetworkReply> reply(co_await NetworkAccess::manager().get(request));
    // A failed request gives a null image, and so does data that cannot be decoded, so callers
    // have one case to test.
    if (!reply || reply->error() != QNetworkReply::NoError)
        co_return QImage();
    co_return QImage::fromData(reply->readAll());
}

ImageLoader& currentLoader()
{
    static ImageLoader loader = downloadImage;
    return loader;
}

} // namespace

void setImageLoader(ImageLoader loader)
{
    currentLoader() = loader ? std::move(loader) : ImageLoader(downloadImage);
}

QCoro::Task<QImage> loadNetworkImage(QString url)
{
    // A copy: the loader may be replaced while this load is still running.
    const ImageLoader loader = currentLoader();
    co_return co_await loader(std::move(url));
}

} // namespace mofan
