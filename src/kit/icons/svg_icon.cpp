/*
 * Turns an SVG file or SVG text into a widget that paints it, and a file also into a QIcon.
 * Setters that change the look store it and ask for a repaint; paintEvent reads that state, takes
 * the picture from QPixmapCache or has renderPicture draw it, and mirrors or turns it only while
 * copying it to the widget. An empty path_ marks a picture given as text.
 */
#include "kit/icons/svg_icon.h"

#include "core/config/asset_path.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace mofan {

QString SvgIcon::assetPath(const QString& path)
{
    QString full =
        path.startsWith(QLatin1String("assets/"), Qt::CaseInsensitive) ? path : QStringLiteral("assets/images/") + path;
    if (!full.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        full += QStringLiteral(".svg");
    return full;
}

SvgIcon::SvgIcon(const QString& path, std::optional<QSize> size, QColor color, QWidget* parent)
    : QWidget(parent), path_(assetPath(path)), color_(color)
{
    setObjectName(path_);
    // Clicks and hovers pass to the widget underneath, so an icon laid on a button does not
    // swallow them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // With its size given, the file is read only when a picture of it is
    // not in the cache yet: a list building a card per row parsed it anew
    // for each card.
    if (size)
        size_ = *size;
    else
        size_ = renderer().isValid() ? renderer().defaultSize() : QSize(0, 0);
    setFixedSize(size_);
}

QSvgRenderer& SvgIcon::renderer() const
{
    // The widget is the renderer's parent and deletes it; the cast is needed because a const
    // method can be the first to ask for it.
    if (!renderer_)
        renderer_ = new QSvgRenderer(assetFilePath(path_), const_cast<SvgIcon*>(this));
    return *renderer_;
}

SvgIcon::SvgIcon(const QByteArray& svg, QSize size, QColor color, QWidget* parent)
    : QWidget(parent), color_(color), size_(size)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Set here because path_ stays empty: renderer() must find it and not try to load a file.
    renderer_ = new QSvgRenderer(svg, this);
    setFixedSize(size_);
}

SvgIcon* SvgIcon::fromData(const QByteArray& svg, QSize size, QColor color, QWidget* parent)
{
    return new SvgIcon(svg, size, color, parent);
}

void SvgIcon::setColor(const QColor& color)
{
    if (color_ == color)
        return;
    color_ = color;
    update();
}

void SvgIcon::setTinted(bool on)
{
    tinted_ = on;
    update();
}

void SvgIcon::setMirroredInRtl(bool on)
{
    mirroredInRtl_ = on;
    update();
}

bool SvgIcon::isLoaded() const
{
    return renderer().isValid();
}

QColor SvgIcon::tint() const
{
    return color_.isValid() ? color_ : palette().color(QPalette::WindowText);
}

void SvgIcon::setTurns(double turns)
{
    if (turns_ == turns)
        return;
    turns_ = turns;
    update();
}

QSize SvgIcon::sizeHint() const
{
    return size_;
}

namespace {

// The picture at `size` for the device pixel ratio; tinted unless `color` is invalid.
QImage renderPicture(QSvgRenderer& renderer, QSize size, qreal dpr, const QColor& color)
{
    // At 24x24 and a ratio of 1.5 this holds 36x36 pixels, while the painter below still works in
    // 24x24 units.
    QImage picture(size * dpr, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    if (color.isValid()) {
        // Source-in keeps the alpha already drawn and replaces the colours, so a multicoloured
        // picture becomes a one-colour shape.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), color);
    }
    return picture;
}

} // namespace

QIcon tintedSvgIcon(const QString& path, QSize size, const QColor& color, qreal dpr)
{
    QSvgRenderer renderer(assetFilePath(SvgIcon::assetPath(path)));
    if (!renderer.isValid() || size.isEmpty())
        return {};
    return QIcon(QPixmap::fromImage(renderPicture(renderer, size, dpr, color)));
}

void SvgIcon::paintEvent(QPaintEvent*)
{
    if (size_.isEmpty())
        return;
    const qreal dpr = devicePixelRatioF();
    const QColor color = tinted_ ? tint() : QColor();
    // An asset's picture is drawn once for each size, ratio and tint and
    // then copied; a picture given as text is drawn at every paint.
    const QString key = path_.isEmpty() ? QString()
                                        : QStringLiteral("mofan.svgIcon.%1.%2x%3.%4.%5")
                                              .arg(path_)
                                              .arg(size_.width())
                                              .arg(size_.height())
                                              .arg(dpr)
                                              .arg(color.isValid() ? color.rgba() : 0, 0, 16)
                                              .append(color.isValid() ? QString() : QStringLiteral(".own"));
    QPixmap picture;
    if (key.isEmpty() || !QPixmapCache::find(key, &picture)) {
        // Reached only on a cache miss; an unreadable picture paints nothing and is not cached.
        if (!renderer().isValid())
            return;
        picture = QPixmap::fromImage(renderPicture(renderer(), size_, dpr, color));
        if (!key.isEmpty())
            QPixmapCache::insert(key, picture);
    }
    QPainter p(this);
    if (mirroredInRtl_ && layoutDirection() == Qt::RightToLeft) {
        // Maps x to width - x: in a 24 wide icon, 0 lands on 24 and 24 on 0.
        p.translate(width(), 0);
        p.scale(-1, 1);
    }
    if (turns_ != 0) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Moves the centre to the origin for the rotation and back; 0.25 turns is 90 degrees
        // clockwise, or counterclockwise when mirrored above.
        p.translate(size_.width() / 2.0, size_.height() / 2.0);
        p.rotate(turns_ * 360);
        p.translate(-size_.width() / 2.0, -size_.height() / 2.0);
    }
    p.drawPixmap(QPointF(0, 0), picture);
}

} // namespace mofan
