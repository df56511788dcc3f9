#include "kit/painters/paint_raised_card.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"

#include <QPainter>
#include <QPaintDevice>
#include <QPixmap>
#include <QPixmapCache>

#include <cmath>

namespace mofan {

namespace {

// Larger cards are painted directly: their pictures would crowd the cache.
constexpr double kRaisedCardLargestCachedArea = 800.0 * 800.0;

struct RaisedCardLook {
    QColor shadow;
    QColor surface;
    QColor tint;
    QColor border;
};

void paintRaisedCardLayers(QPainter& painter, const QRectF& card, double radius, int elevation,
                           const RaisedCardLook& look)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = elevation; i >= 1; --i) {
        QColor layer = look.shadow;
        layer.setAlphaF(look.shadow.alphaF() * 0.25 / i);
        painter.setBrush(layer);
        painter.drawRoundedRect(card.adjusted(-i * 0.5, 0, i * 0.5, i), radius + i * 0.5, radius + i * 0.5);
    }
    painter.setBrush(look.surface);
    painter.drawRoundedRect(card, radius, radius);
    painter.setBrush(look.tint);
    painter.drawRoundedRect(card, radius, radius);
    if (look.border.isValid() && look.border.alpha() > 0) {
        painter.setPen(QPen(look.border, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
}

} // namespace

void paintRaisedCard(QPainter& painter, const QRectF& card, double radius, int elevation, const AppTheme& theme,
                     const QColor& border, const QColor& fill)
{
    const RaisedCardLook look{theme.colors.shadow, fill.isValid() ? fill : theme.colorScheme().surface,
                              theme.fixedColors.elevationTint, border};
    painter.save();
    // A window of cards filled and stroked half a dozen antialiased rounded
    // boxes for each card at every paint: a card's look is painted once into
    // a picture and copied. The picture is made at the card's fraction of a
    // device pixel, so the copy matches direct painting; what a copy cannot
    // match (a turned or scaled painter, a fading one) is painted directly.
    const QPaintDevice* device = painter.device();
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    const QTransform& world = painter.worldTransform();
    const bool copyable = world.type() <= QTransform::TxTranslate && painter.opacity() >= 1.0
                          && painter.compositionMode() == QPainter::CompositionMode_SourceOver
                          && card.width() * card.height() <= kRaisedCardLargestCachedArea && card.isValid();
    if (!copyable) {
        paintRaisedCardLayers(painter, card, radius, elevation, look);
        painter.restore();
        return;
    }
    const QRectF bounds = card.adjusted(-elevation * 0.5 - 1, -1, elevation * 0.5 + 1, elevation + 1);
    const QPointF deviceOrigin = (bounds.topLeft() + QPointF(world.dx(), world.dy())) * ratio;
    const QPointF whole(std::floor(deviceOrigin.x()), std::floor(deviceOrigin.y()));
    // In 64ths of a device pixel, far below what an edge's shading shows.
    const QPoint fraction(int(std::lround((deviceOrigin.x() - whole.x()) * 64)),
                          int(std::lround((deviceOrigin.y() - whole.y()) * 64)));
    const QString key = QStringLiteral("mofan.raisedCard.%1.%2.%3.%4.%5.%6.%7.%8.%9")
                            .arg(card.width())
                            .arg(card.height())
                            .arg(radius)
                            .arg(elevation)
                            .arg(ratio)
                            .arg(fraction.x() * 100 + fraction.y())
                            .arg(look.shadow.rgba(), 0, 16)
                            .arg(look.surface.rgba(), 0, 16)
                            .arg(QStringLiteral("%1.%2").arg(look.tint.rgba(), 0, 16).arg(
                                look.border.isValid() ? look.border.rgba() : 0, 0, 16));
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        const QSize pixels(int(std::ceil(bounds.width() * ratio)) + 2, int(std::ceil(bounds.height() * ratio)) + 2);
        picture = QPixmap(pixels);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter onPicture(&picture);
        onPicture.translate(QPointF(fraction) / 64.0 / ratio - bounds.topLeft());
        paintRaisedCardLayers(onPicture, card, radius, elevation, look);
        onPicture.end();
        QPixmapCache::insert(key, picture);
    }
    // At a whole device pixel: copied as it is, without resampling.
    painter.drawPixmap(whole / ratio - QPointF(world.dx(), world.dy()), picture);
    painter.restore();
}

} // namespace mofan
