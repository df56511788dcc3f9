/*
 * Reads a picture from its asset path once, at construction, and paints that copy clipped to
 * rounded corners. The path of a platform's logo is built here too.
 */
#include "publishing/views/rounded_asset_picture.h"

#include "core/config/asset_path.h"

#include <QPainter>
#include <QPainterPath>

#include <optional>

namespace mofan {

RoundedAssetPicture::RoundedAssetPicture(const QString& asset, int size, int radius, QWidget* parent)
    : QWidget(parent), radius_(radius)
{
    setProperty("asset", asset);
    setFixedSize(size, size);
    // Platform keys come from the server: only a picture we ship is read.
    if (const std::optional<QString> file = bundledAssetFilePath(asset))
        picture_ = QImage(*file);
}

void RoundedAssetPicture::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius_, radius_);
    p.setClipPath(clip);
    // The whole image is stretched to the square, so one that isn't square is distorted. The clip
    // must be set before this call to round the corners.
    p.drawImage(rect(), picture_);
}

QString publishPlatformLogo(const QString& platform)
{
    return QStringLiteral("assets/images/platform_logos/") + platform + QStringLiteral(".png");
}

} // namespace mofan
