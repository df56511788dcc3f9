/*
 * Draws a cover into its place on a mock-up image, with a title above. The base class does all the
 * work from a shape of ratios; the two derived classes only supply title, image and ratios.
 * Geometry is fixed in the constructor, so a new cover needs only a decode and a repaint. The
 * picture area is a plain child widget painted from this class's event filter.
 */
#include "media/views/kuaishou_previews.h"

#include "core/config/asset_path.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace mofan {

namespace {
constexpr int kKuaishouPreviewTitleSize = typeStep::kHeadlineSmall;
constexpr int kKuaishouPreviewGap = spaceStep::kSm;
} // namespace

KuaishouPreview::KuaishouPreview(Shape shape, const QByteArray& cover, double height, QWidget* parent)
    : QWidget(parent), height_(height)
{
    // Sizes follow from the height: a ratio of 167 / 324 at height 400 gives a width of about
    // 206.2. The cover keeps 3:4, so one 60 wide is 80 high.
    mockupWidth_ = shape.widthPerHeight * height;
    const double coverWidth = shape.coverWidthShare * mockupWidth_;
    coverRect_ = QRectF(shape.coverLeftShare * mockupWidth_, shape.coverTopShare * height, coverWidth,
                        coverWidth / 3 * 4);
    mockup_.load(assetFilePath(shape.mockupAsset));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kKuaishouPreviewGap);
    title_ = new QLabel(shape.title, this);
    QFont font = title_->font();
    font.setPointSize(kKuaishouPreviewTitleSize);
    title_->setFont(font);
    title_->setWordWrap(false);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, themeColorsOf(this).text);
    title_->setPalette(palette);
    column->addWidget(title_);
    box_ = new QWidget(this);
    // Rounded up so the fractional mock-up fits whole: 206.2 needs 207 pixels.
    box_->setFixedSize(int(std::ceil(mockupWidth_)), int(std::ceil(height)));
    box_->installEventFilter(this);
    column->addWidget(box_);
    // Comes last because setCover repaints box_, which must exist by then.
    setCover(cover);
}

void KuaishouPreview::setCover(const QByteArray& cover)
{
    // Empty or unreadable bytes give a null image, and the mock-up is then drawn alone.
    cover_ = QImage::fromData(cover);
    box_->update();
}

bool KuaishouPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the event here, so the box's own paint handler does not run.
    if (watched == box_ && event->type() == QEvent::Paint) {
        // Empty until the mock-up is there.
        if (mockup_.isNull())
            return true;
        QPainter painter(box_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF target(0, 0, mockupWidth_, height_);
        // "cover" fit: the mock-up fills the box, cut where the shapes differ.
        const QSizeF scaled = QSizeF(mockup_.size()).scaled(target.size(), Qt::KeepAspectRatioByExpanding);
        // The part of the mock-up to show, converted back to its own pixels. A 400 × 200 image in
        // a 100 × 100 box scales to 200 × 100; the spare 50 on the left becomes x = 100, and the
        // width taken is 200.
        const QRectF source((scaled.width() - target.width()) / 2 * mockup_.width() / scaled.width(),
                            (scaled.height() - target.height()) / 2 * mockup_.height() / scaled.height(),
                            target.width() * mockup_.width() / scaled.width(),
                            target.height() * mockup_.height() / scaled.height());
        painter.drawImage(target, mockup_, source);
        if (!cover_.isNull())
            painter.drawImage(coverRect_, cover_);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void KuaishouPreview::changeEvent(QEvent* event)
{
    // The title has a colour set explicitly, so it would keep the old one after a theme change.
    if (event->type() == QEvent::PaletteChange) {
        QPalette palette = title_->palette();
        palette.setColor(QPalette::WindowText, themeColorsOf(this).text);
        title_->setPalette(palette);
    }
    QWidget::changeEvent(event);
}

// Horizontal shares are parts of a width of 167 and vertical ones of a height of 324, so they hold
// at whatever height is passed.
KuaishouDiscoveryPreview::KuaishouDiscoveryPreview(const QByteArray& cover, double height, QWidget* parent)
    : KuaishouPreview({QStringLiteral("发现页"), QStringLiteral("assets/images/kuaishou/preview-discovery.png"),
                       167.0 / 324, 60.0 / 167, 23.0 / 167, 55.0 / 324},
                      cover, height, parent)
{
}

KuaishouProfilePreview::KuaishouProfilePreview(const QByteArray& cover, double height, QWidget* parent)
    : KuaishouPreview({QStringLiteral("个人页"), QStringLiteral("assets/images/kuaishou/preview.png"), 164.0 / 324,
                       1.0 / 4, 22.0 / 164, 143.0 / 324},
                      cover, height, parent)
{
}

} // namespace mofan
