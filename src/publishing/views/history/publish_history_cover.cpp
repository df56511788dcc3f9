/*
 * Takes a cover through three phases: the constructor starts a detached download, the coroutine
 * decodes and stores the picture, and each phase change goes through one method that also makes or
 * removes the spinner and asks for a repaint. Painting reads the phase and the stored picture, so
 * the picture has to be stored before the phase turns to loaded. The download isn't tied to the
 * widget's lifetime, so the coroutine checks that the widget still exists before it touches a
 * member again.
 */
#include "publishing/views/history/publish_history_cover.h"

#include "core/cloud/image_cache.h"
#include "core/cloud/image_cache_service.h"
#include "core/config/asset_path.h"
#include "core/state/run_detached.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace mofan {

namespace {
constexpr int kPublishHistoryCoverSpinner = 20;
constexpr double kPublishHistoryCoverSpinnerStroke = 2;
} // namespace

PublishHistoryCover::PublishHistoryCover(const QString& cover, std::shared_ptr<ImageCacheService> images,
                                         QWidget* parent)
    : QWidget(parent), cover_(cover)
{
    setObjectName(QStringLiteral("publishHistoryCover"));
    setFixedSize(kWidth, kHeight);
    // phase_ starts as placeholder, so returning here leaves the empty picture showing, with no
    // spinner and no download.
    if (cover_.isEmpty() || !images)
        return;
    setPhase(Phase::loading);
    runDetached(load(std::move(images)));
}

PublishHistoryCover::~PublishHistoryCover() = default;

QCoro::Task<> PublishHistoryCover::load(std::shared_ptr<ImageCacheService> images)
{
    // The widget may be deleted while the download is suspended. The address is copied and this
    // guard taken before the await for that reason.
    const QPointer<PublishHistoryCover> self(this);
    const QString address = cover_;
    QString file;
    try {
        // An exception ends as an empty path and so takes the same placeholder branch as a failed
        // status.
        file = co_await images->downloadImageToCache(address);
    } catch (...) {
        file.clear();
    }
    if (!self)
        co_return;
    // A failed status gives the cache's missing-image picture: a failure all the same.
    static const QString missing = assetFilePath(QString::fromLatin1(kMissingImageAsset));
    const QImage picture = file.isEmpty() || file == missing ? QImage() : QImage(file);
    // Also catches a file that was downloaded but can't be decoded as an image.
    if (picture.isNull()) {
        setPhase(Phase::placeholder);
        co_return;
    }
    image_ = picture;
    setPhase(Phase::loaded);
}

void PublishHistoryCover::setPhase(Phase phase)
{
    phase_ = phase;
    if (phase == Phase::loading && !spinner_) {
        spinner_ = new LoadingSpinner(kPublishHistoryCoverSpinner, themeColorsOf(this).primary,
                                      kPublishHistoryCoverSpinnerStroke, this);
        // No layout places the spinner, so it is centred by hand: (120 - 20) / 2 = 50 across and
        // (60 - 20) / 2 = 20 down.
        spinner_->move((kWidth - kPublishHistoryCoverSpinner) / 2, (kHeight - kPublishHistoryCoverSpinner) / 2);
        spinner_->show();
    } else if (phase != Phase::loading && spinner_) {
        delete spinner_;
        spinner_ = nullptr;
    }
    update();
}

void PublishHistoryCover::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.setClipPath(clip);
    p.fillRect(rect(), themeColorsOf(this).hoverBG3);
    if (phase_ == Phase::loaded) {
        // Cover fit: the picture fills the box, cut at the longer side.
        const QSize scaled = image_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        // A 400 x 400 picture scales to 120 x 120 and starts at y = (60 - 120) / 2 = -30, so the
        // clip cuts 30 above and 30 below.
        const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
        p.drawImage(target, image_);
    } else if (phase_ == Phase::placeholder) {
        static const QImage placeholder(assetFilePath(QString::fromLatin1(kPlaceholder)));
        if (!placeholder.isNull()) {
            // The wide bound, 480 x 60, lets the height decide the scale for pictures up to eight
            // times as wide as they are tall.
            const QSize scaled = placeholder.size().scaled(QSize(width() * 4, height()), Qt::KeepAspectRatio);
            const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
            p.drawImage(target, placeholder);
        }
    }
}

} // namespace mofan
