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

// What a card's picture depends on.
struct RaisedCardKey {
    double width, height, radius, ratio;
    int elevation, fraction;
    QRgb shadow, surface, tint, border;
};

// The picture's name in the cache: the key's bytes themselves, as formatting
// nine numbers into text at every card's paint cost more than copying it.
QString raisedCardKey(const RaisedCardKey& values)
{
    static_assert(sizeof(RaisedCardKey) == 4 * sizeof(double) + 2 * sizeof(int) + 4 * sizeof(QRgb),
                  "no padding, whose bytes are undefined, in the key");
    QString key = QStringLiteral("mofan.raisedCard.");
    key.append(reinterpret_cast<const QChar*>(&values), qsizetype(sizeof(values) / sizeof(QChar)));
    return key;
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
    const QString key = raisedCardKey({.width = card.width(),
                                       .height = card.height(),
                                       .radius = radius,
                                       .ratio = ratio,
                                       .elevation = elevation,
                                       .fraction = fraction.x() * 100 + fraction.y(),
                                       .shadow = look.shadow.rgba(),
                                       .surface = look.surface.rgba(),
                                       .tint = look.tint.rgba(),
                                       .border = look.border.isValid() ? look.border.rgba() : 0});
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
