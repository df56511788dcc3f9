#include "kit/icons/svg_icon.h"

#include "core/config/asset_path.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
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
    setAttribute(Qt::WA_TransparentForMouseEvents);
    renderer_ = new QSvgRenderer(assetFilePath(path_), this);
    size_ = size.value_or(renderer_->isValid() ? renderer_->defaultSize() : QSize(0, 0));
    setFixedSize(size_);
}

SvgIcon::SvgIcon(const QByteArray& svg, QSize size, QColor color, QWidget* parent)
    : QWidget(parent), color_(color), size_(size)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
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
    return renderer_->isValid();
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
    QImage picture(size * dpr, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    if (color.isValid()) {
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
    if (!renderer_->isValid() || size_.isEmpty())
        return;
    const QImage picture = renderPicture(*renderer_, size_, devicePixelRatioF(), tinted_ ? tint() : QColor());
    QPainter p(this);
    if (mirroredInRtl_ && layoutDirection() == Qt::RightToLeft) {
        p.translate(width(), 0);
        p.scale(-1, 1);
    }
    if (turns_ != 0) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(size_.width() / 2.0, size_.height() / 2.0);
        p.rotate(turns_ * 360);
        p.translate(-size_.width() / 2.0, -size_.height() / 2.0);
    }
    p.drawImage(QPointF(0, 0), picture);
}

} // namespace mofan
