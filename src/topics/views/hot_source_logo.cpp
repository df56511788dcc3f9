#include "topics/views/hot_source_logo.h"

#include "topics/models/hot_sources.h"

#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>
#include <QThreadPool>

namespace mofan {

namespace {

QImage readLogo(const QString& file)
{
    // Read as the PNG it is: a reader left to guess loads every image
    // plugin first, while the hot-topic page is being built.
    QImageReader reader(file, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The logos read ahead on a worker thread and not yet taken (a decoded
// 16-bit logo is a good part of building a card), and the files still being
// read: a file asked for meanwhile is read by the asker and dropped here.
struct PreparedLogos {
    QMutex mutex;
    QHash<QString, QImage> read;
    QSet<QString> reading;
};

PreparedLogos& preparedLogos()
{
    static PreparedLogos logos;
    return logos;
}

} // namespace

QPixmap hotSourceLogoPicture(const QString& sourceKey)
{
    const auto file = hotSourceLogoFile(sourceKey);
    if (!file)
        return {};
    QPixmap picture;
    if (!QPixmapCache::find(*file, &picture)) {
        QImage image;
        {
            PreparedLogos& logos = preparedLogos();
            const QMutexLocker lock(&logos.mutex);
            image = logos.read.take(*file);
            logos.reading.remove(*file);
        }
        picture = QPixmap::fromImage(image.isNull() ? readLogo(*file) : image);
        QPixmapCache::insert(*file, picture);
    }
    return picture;
}

void prepareHotSourceLogos(const QStringList& sourceKeys)
{
    QStringList files;
    {
        PreparedLogos& logos = preparedLogos();
        const QMutexLocker lock(&logos.mutex);
        for (const QString& key : sourceKeys) {
            const auto file = hotSourceLogoFile(key);
            if (!file || files.contains(*file) || logos.read.contains(*file) || logos.reading.contains(*file)
                || QPixmapCache::find(*file, nullptr))
                continue;
            files << *file;
            logos.reading.insert(*file);
        }
    }
    if (files.isEmpty())
        return;
    QThreadPool::globalInstance()->start([files] {
        for (const QString& file : files) {
            PreparedLogos& logos = preparedLogos();
            {
                const QMutexLocker lock(&logos.mutex);
                if (!logos.reading.contains(file))
                    continue;
            }
            QImage image = readLogo(file);
            const QMutexLocker lock(&logos.mutex);
            if (logos.reading.remove(file))
                logos.read.insert(file, std::move(image));
        }
    });
}

HotSourceLogo::HotSourceLogo(const QString& sourceKey, int size, QWidget* parent)
    : QWidget(parent), sourceKey_(sourceKey), picture_(hotSourceLogoPicture(sourceKey))
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HotSourceLogo::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawPixmap(rect(), picture_);
}

} // namespace mofan
