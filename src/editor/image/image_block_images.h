#pragma once
// Where the image blocks of one editor get their pictures: the image cache
// (downloads signed and stored once) and the pictures already decoded, kept
// within a memory budget so that a block scrolled back into view shows its
// picture at once without fetching or decoding it again.
#include <QCache>
#include <QImage>
#include <QSize>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QThreadPool;

namespace mofan {

class ImageCacheService;

// A picture decoded off the GUI thread, no larger than it is ever drawn.
struct DecodedBlockImage {
    QImage image;
    // Why it failed; empty when the image is there.
    QString error;
};

class ImageBlockImages {
public:
    // Decoded pictures are scaled down to fit this square.
    static constexpr int kMaxDecodedSide = 2048;
    static constexpr qint64 kDefaultBudgetBytes = 256LL * 1024 * 1024;

    explicit ImageBlockImages(std::shared_ptr<ImageCacheService> cache, qint64 budgetBytes = kDefaultBudgetBytes);
    ~ImageBlockImages();

    ImageCacheService& cache() const { return *cache_; }
    const std::shared_ptr<ImageCacheService>& sharedCache() const { return cache_; }

    // The decoded picture of an address, when it is still kept.
    std::optional<QImage> kept(const QString& src) const;
    void keep(const QString& src, const QImage& image);
    // Where the pictures decode.
    QThreadPool* decodePool() const { return decodePool_.get(); }

private:
    std::shared_ptr<ImageCacheService> cache_;
    mutable QCache<QString, QImage> decoded_;
    std::unique_ptr<QThreadPool> decodePool_;
};

// Reads the picture of a file (or of bytes) on the decode threads of
// `images`, which the task keeps alive.
QCoro::Task<DecodedBlockImage> decodeBlockImageFile(std::shared_ptr<ImageBlockImages> images, QString path);
QCoro::Task<DecodedBlockImage> decodeBlockImageBytes(std::shared_ptr<ImageBlockImages> images, QByteArray bytes);

} // namespace mofan
