/*
 * Decodes picture files and byte arrays on a private thread pool and holds decoded pictures in a
 * cost-limited cache. Each coroutine hands its worker function to the pool and resumes with the
 * result; both workers end in one shared reader routine that limits the size. Decoding does not
 * fill the cache: callers look with kept() and store with keep().
 */
#include "editor/image/image_block_images.h"

#include "core/cloud/image_cache_service.h"

#include <QBuffer>
#include <QImageReader>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace mofan {

namespace {

DecodedBlockImage decodeBlockImageFrom(QImageReader& reader)
{
    reader.setAutoTransform(true);
    // The size is limited before read(), so a 4096 x 1024 picture comes out as 2048 x 512. A
    // smaller one is never enlarged.
    QSize size = reader.size();
    if (size.isValid()
        && (size.width() > ImageBlockImages::kMaxDecodedSide || size.height() > ImageBlockImages::kMaxDecodedSide)) {
        size.scale(ImageBlockImages::kMaxDecodedSide, ImageBlockImages::kMaxDecodedSide, Qt::KeepAspectRatio);
        reader.setScaledSize(size);
    }
    DecodedBlockImage decoded;
    decoded.image = reader.read();
    if (decoded.image.isNull())
        decoded.error = reader.errorString();
    return decoded;
}

DecodedBlockImage decodeBlockImageFileOnWorker(const QString& path)
{
    QImageReader reader(path);
    return decodeBlockImageFrom(reader);
}

DecodedBlockImage decodeBlockImageBytesOnWorker(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return decodeBlockImageFrom(reader);
}

} // namespace

ImageBlockImages::ImageBlockImages(std::shared_ptr<ImageCacheService> cache, qint64 budgetBytes)
    : cache_(std::move(cache)), decodePool_(std::make_unique<QThreadPool>())
{
    // Two threads at low priority leave the processor to the GUI thread
    // while a page of many large pictures decodes.
    decodePool_->setMaxThreadCount(2);
    decodePool_->setThreadPriority(QThread::LowPriority);
    // Costs are counted in kilobytes.
    decoded_.setMaxCost(static_cast<qsizetype>(std::max<qint64>(1, budgetBytes / 1024)));
}

std::optional<QImage> ImageBlockImages::kept(const QString& src) const
{
    // object() also marks the entry as recently used, which is why the cache is mutable in a const
    // method.
    if (const QImage* image = decoded_.object(src))
        return *image;
    return std::nullopt;
}

void ImageBlockImages::keep(const QString& src, const QImage& image)
{
    // At least 1, so that pictures under a kilobyte still count. The cache owns the new QImage and
    // deletes it when it is evicted.
    const qsizetype cost = std::max<qsizetype>(1, image.sizeInBytes() / 1024);
    decoded_.insert(src, new QImage(image), cost);
}

// Defined here because the header only forward-declares QThreadPool, which the unique_ptr must see
// whole to delete.
ImageBlockImages::~ImageBlockImages() = default;

QCoro::Task<DecodedBlockImage> decodeBlockImageFile(std::shared_ptr<ImageBlockImages> images, QString path)
{
    DecodedBlockImage decoded = co_await QtConcurrent::run(images->decodePool(), decodeBlockImageFileOnWorker, path);
    co_return decoded;
}

QCoro::Task<DecodedBlockImage> decodeBlockImageBytes(std::shared_ptr<ImageBlockImages> images, QByteArray bytes)
{
    DecodedBlockImage decoded = co_await QtConcurrent::run(images->decodePool(), decodeBlockImageBytesOnWorker, bytes);
    co_return decoded;
}

} // namespace mofan
