/*
 * Shows the document's video in a picker on a card, or an upload placeholder when it has none.
 * build creates one of the two, place scales and centres it, and the area's height follows that of
 * its window. Picking or changing a video runs as a detached coroutine that hands the change to
 * actions_. The display changes when setDocument brings a document whose video differs.
 */
#include "publishing/views/publish_video_area.h"

#include "core/config/asset_path.h"
#include "core/state/run_detached.h"
#include "kit/hover/circle_icon_button.h"
#include "kit/i18n/localization.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "media/views/publish_video_picker.h"
#include "platform/files/file_picker_service.h"
#include "publishing/views/general_publish_settings.h"
#include "workspace/state/view_media_actions.h"

#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {

constexpr int kVideoUploadButtonSize = 48;
constexpr int kVideoUploadIconSize = 24;
constexpr double kVideoPlaceholderRadius = 12;
constexpr int kVideoCardRadius = 16;

// The card: the player's background covering it, the video field on top.
class VideoAreaCard : public QWidget {
public:
    explicit VideoAreaCard(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("publishVideoCard"));
        // The picture is loaded once per card. If that fails the pixmap stays null and paintEvent
        // fills the card with a plain colour.
        background_.load(assetFilePath(QStringLiteral("assets/images/publish/video_player_bg.png")));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), kVideoCardRadius, kVideoCardRadius);
        // The clip is set before either way of painting, so the plain fill gets the same round
        // corners as the picture.
        p.setClipPath(clip);
        if (background_.isNull()) {
            p.fillRect(rect(), themeOf(this).fixedColors.videoBackdrop);
            return;
        }
        // Covering: the picture scaled to fill, its middle shown.
        const QSize scaled = background_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        // A picture of 200 by 100 on a card of 100 by 100 keeps its size and starts at x = -50, so
        // 50 is cut off on both sides.
        const QRect target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                           scaled.height());
        p.drawPixmap(target, background_);
    }

private:
    QPixmap background_;
};

// The placeholder's dashed grey rounded outline; a tap on it does nothing.
class VideoAreaPlaceholder : public QWidget {
public:
    explicit VideoAreaPlaceholder(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("publishVideoPlaceholder"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(themeColorsOf(this).hint, 1.5, Qt::DashLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The pen is 1.5 wide and reaches 0.75 beyond the path, so an inset of 1 keeps the outline
        // inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kVideoPlaceholderRadius, kVideoPlaceholderRadius);
    }
};

} // namespace

PublishVideoArea::PublishVideoArea(ViewEntity document, PublishVideoAreaServices services, QWidget* parent)
    : QWidget(parent), document_(std::move(document)), services_(std::move(services)),
      actions_(std::make_shared<const ViewMediaActions>(ViewMediaService(), services_.viewList))
{
    setObjectName(QStringLiteral("publishVideoArea"));
    build();
}

PublishVideoArea::~PublishVideoArea()
{
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
}

// The new document is stored even when the display stays as it is, so a later add or update works
// on the latest one.
void PublishVideoArea::setDocument(ViewEntity document)
{
    document_ = std::move(document);
    const std::optional<ViewMedia> video = documentVideo(document_);
    const QString address = video ? video->mediaURL : QString();
    // Comparing addresses is not enough: a video with an empty address and no video at all both
    // give an empty string. The last test tells them apart by whether a card is shown.
    if (built_ && address == shownAddress_ && bool(video) == bool(card_))
        return;
    build();
}

void PublishVideoArea::build()
{
    built_ = true;
    // The picker is a child of the card and the upload button a child of the placeholder, so they
    // go with their parent and their pointers are cleared below. Hiding covers the time until the
    // deferred deletion.
    for (QWidget* old : {card_, placeholder_}) {
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    card_ = placeholder_ = nullptr;
    field_ = nullptr;
    upload_ = nullptr;
    const std::optional<ViewMedia> video = documentVideo(document_);
    shownAddress_ = video ? video->mediaURL : QString();
    const QPointer<PublishVideoArea> self(this);
    if (video) {
        card_ = new VideoAreaCard(this);
        // The callback checks self because the picker may report when the area is already gone.
        field_ = new PublishVideoPicker(
            shownAddress_,
            [self](const QVariantMap& report) {
                if (self)
                    runDetached(self->updateVideoMedia(report));
            },
            services_.files, card_);
        // A child created after its parent has been shown stays hidden until it is shown
        // explicitly.
        card_->show();
    } else {
        placeholder_ = new VideoAreaPlaceholder(this);
        auto* column = new QVBoxLayout(placeholder_);
        column->setSpacing(spaceStep::kMd);
        column->addStretch(1);
        auto* icon = new SvgIcon(QStringLiteral("assets/icons/24x/share-2.svg"),
                                 QSize(kVideoUploadIconSize, kVideoUploadIconSize), themeColorsOf(this).icon);
        upload_ = new CircleIconButton(icon, kVideoUploadButtonSize,
                                       [self] {
                                           if (self)
                                               runDetached(self->addVideoMedia());
                                       },
                                       placeholder_);
        upload_->setObjectName(QStringLiteral("publishVideoUpload"));
        column->addWidget(upload_, 0, Qt::AlignHCenter);
        auto* label = new GeneralText({.text = i18n("platform.publish.general.video"),
                                       .fontSize = typeStep::kBody,
                                       .textAlign = Qt::AlignHCenter,
                                       .colorOf = [](const AppTheme& theme) { return theme.appColors.hint; }},
                                      placeholder_);
        column->addWidget(label, 0, Qt::AlignHCenter);
        column->addStretch(1);
        placeholder_->show();
    }
    // New children bring no resize event to the area, so they have to be placed here.
    place();
}

// The tighter direction decides. An area twice as wide as the box and just as high gives the
// smaller of 2 and 1 times kFill, so kFill itself.
double PublishVideoArea::scale() const
{
    const QSize box = card_ ? kCardSize : kPlaceholderSize;
    return std::max(0.0, std::min(double(width()) / box.width() * kFill, double(height()) / box.height() * kFill));
}

void PublishVideoArea::place()
{
    QWidget* shown = card_ ? card_ : placeholder_;
    if (!shown)
        return;
    const QSize box = card_ ? kCardSize : kPlaceholderSize;
    const double factor = scale();
    const QSize scaled(int(box.width() * factor), int(box.height() * factor));
    shown->setGeometry((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                       scaled.height());
    if (field_) {
        // Shrunk to fit the card, never grown past its own size.
        const QSize fitted = kFieldSize.scaled(scaled, Qt::KeepAspectRatio).boundedTo(kFieldSize);
        // The field is a child of the card, so it is centred in the card's scaled size and not in
        // the area's.
        field_->setGeometry((scaled.width() - fitted.width()) / 2, (scaled.height() - fitted.height()) / 2,
                            fitted.width(), fitted.height());
    }
}

void PublishVideoArea::followWindowHeight()
{
    QWidget* top = window();
    // An area that is its own window would take its height from itself and shrink by
    // kWindowHeightLess each time.
    if (top == this)
        return;
    setFixedHeight(std::max(0, top->height() - kWindowHeightLess));
}

// Gives an empty string when nothing was picked. Members are read before the wait and the service
// is held in a local, so the coroutine can finish after the area is gone.
QCoro::Task<QString> PublishVideoArea::pickVideoFile()
{
    const std::shared_ptr<FilePickerService> files =
        services_.files ? services_.files : std::make_shared<FilePickerService>();
    const QStringList picked = co_await files->pickFiles(PublishVideoPicker::videoExtensions(), false);
    co_return picked.isEmpty() ? QString() : picked.first();
}

QCoro::Task<> PublishVideoArea::addVideoMedia()
{
    const QPointer<PublishVideoArea> self(this);
    // Actions and document are copied before the wait. The area may be destroyed or get another
    // document while the picker is open, and the video still goes to the document it was picked
    // for.
    const auto actions = actions_;
    const ViewEntity document = document_;
    const QString path = co_await pickVideoFile();
    if (path.isEmpty())
        co_return;
    // The view list reads the document again after an accepted change; the
    // area follows the list, so nothing here needs `self` any more.
    (void)co_await actions->addVideo(document, path);
}

// The report is taken by value so that the coroutine owns it beyond the caller's scope. Without a
// video in the document there is nothing to update and it ends at once.
QCoro::Task<> PublishVideoArea::updateVideoMedia(QVariantMap video)
{
    const auto actions = actions_;
    const ViewEntity document = document_;
    const std::optional<ViewMedia> media = documentVideo(document);
    if (!media)
        co_return;
    const QString path = video.value(QStringLiteral("path")).toString();
    // The whole report, path included, is passed along as compact JSON beside the separate path.
    const QString extra =
        QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(video)).toJson(QJsonDocument::Compact));
    (void)co_await actions->updateVideo(document, *media, path, extra);
}

void PublishVideoArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void PublishVideoArea::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window is looked up on show, because the area may have been put into another one since.
    // The filter moves along, so the former window no longer drives the height.
    if (watchedWindow_ != window()) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
    followWindowHeight();
}

bool PublishVideoArea::eventFilter(QObject* watched, QEvent* event)
{
    // Qt has already given the window its new size when the resize event arrives, so reading the
    // height here gets the current value.
    if (watched == watchedWindow_ && event->type() == QEvent::Resize)
        followWindowHeight();
    // The event is passed on, so the window still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

} // namespace mofan
