#include "topics/views/hot_source_logo.h"

#include "topics/models/hot_sources.h"

#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>

namespace mofan {

QPixmap hotSourceLogoPicture(const QString& sourceKey)
{
    const auto file = hotSourceLogoFile(sourceKey);
    if (!file)
        return {};
    QPixmap picture;
    if (!QPixmapCache::find(*file, &picture)) {
        // Read as the PNG it is: a reader left to guess loads every image
        // plugin first, while the hot-topic page is being built.
        QImageReader reader(*file, QByteArrayLiteral("png"));
        reader.setAutoDetectImageFormat(false);
        picture = QPixmap::fromImage(reader.read());
        QPixmapCache::insert(*file, picture);
    }
    return picture;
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
