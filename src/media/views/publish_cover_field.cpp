/*
 * Holds the single cover of a video and keeps the image field in step with it. setCover() stores
 * the value in cover_, has rebuildImageField() swap the picker when the url differs, and emits
 * coverChanged(). It is reached from the first-frame upload started in the constructor when no
 * cover is given, from confirmCoverEdit() after the editor dialog, and from removeShownCover().
 * The coroutines can outlast the widget, so they copy the callbacks they need and reach the field
 * through a QPointer after waiting.
 */
#include "media/views/publish_cover_field.h"

#include "core/clock/clock.h"
#include "core/cloud/image_cache_service.h"
#include "core/images/image_entry.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "core/user/run_sign_in.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/toast.h"
#include "kit/forms/publish_image_picker.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "media/services/cover_upload.h"
#include "media/views/cover_editor_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kCoverFieldGap = spaceStep::kSmMd;
constexpr double kCoverFieldLabelFontSize = typeStep::kSubtitle;
// One portrait slot, 3:4 like the covers the editor cuts.
constexpr QSize kCoverFieldSlotSize {120, 160};
constexpr int kCoverFieldSlotGap = spaceStep::kSmMd;
constexpr int kCoverFieldButtonBoxWidth = 120;
constexpr int kCoverFieldButtonIconSize = 12;

// The capture button's label and icon on the primary fill: the light cyan
// leaves white text at 1.7 to 1, the theme's darkest text shade reads at 7 or
// more in both modes.
QColor coverFieldCaptureInk(const QWidget* field)
{
    return themeColorsOf(field).shader1;
}

const QString kCoverNotCutYet = QStringLiteral("封面还未截取好，请稍后再试");

// Takes the place of a missing addCover callback, so that the picker gets a task to await in
// either case; no id means that no entry was made.
QCoro::Task<std::optional<QString>> noCoverId()
{
    co_return std::nullopt;
}

QCoro::Task<> noCoverWork()
{
    co_return;
}

// The answer to the editor when the field is gone: true lets the dialog close.
QCoro::Task<bool> closeCoverDialog()
{
    co_return true;
}

UploadedMedia coverMediaOf(const UploadedImageInfo& info)
{
    UploadedMedia media;
    media.objectKey = info.objectKey;
    media.url = info.url;
    return media;
}

ViewMediaItem coverItemOf(const ImageEntry& entry)
{
    ViewMediaItem item;
    item.id = entry.id;
    item.url = entry.address;
    return item;
}
} // namespace

PublishCoverField::PublishCoverField(Params params, PublishImageSources sources, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), sources_(std::move(sources)), cover_(params_.initialCover)
{
    setFixedWidth(kWidth);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(kCoverFieldGap);
    if (!params_.label.isEmpty()) {
        label_ = new GeneralText({.text = params_.label, .fontSize = kCoverFieldLabelFontSize, .maxLines = 1}, this);
        label_->setFixedWidth(params_.labelWidth);
        column_->addWidget(label_);
    }
    // Must come before the button box is added: the first picker is appended at the end of the
    // column, which puts it between the label and the button.
    rebuildImageField();

    auto* buttonBox = new QWidget(this);
    buttonBox->setFixedWidth(kCoverFieldButtonBoxWidth);
    auto* buttonRow = new QHBoxLayout(buttonBox);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    const QPointer<PublishCoverField> self(this);
    captureButton_ = new GeneralButton({.size = ButtonSize::small,
                                        .type = ButtonType::primary,
                                        .onPressed =
                                            [self] {
                                                if (self)
                                                    runDetached(self->openCoverEditor());
                                            },
                                        .text = QStringLiteral("截取封面"),
                                        .icon = materialIcon(material::kEdit, kCoverFieldButtonIconSize)},
                                       buttonBox);
    applyCaptureInk();
    buttonRow->addWidget(captureButton_, 0, Qt::AlignCenter);
    column_->addWidget(buttonBox, 0, Qt::AlignLeft);
    column_->addStretch(1);

    // A given cover is left alone; only a form without one starts the first-frame upload. It may
    // finish after the field is gone, hence the weak pointer in setCover.
    if (!cover_) {
        FirstFrameCoverField field;
        field.videoPath = params_.videoPath;
        field.addCover = params_.addCover;
        field.setCover = [self](const ViewMediaItem& cover) {
            if (self)
                self->setCover(cover);
        };
        runDetached(uploadFirstFrameCover(sources_.cache, std::move(field)));
    }
}

PublishCoverField::~PublishCoverField() = default;

void PublishCoverField::applyCaptureInk()
{
    const QColor ink = coverFieldCaptureInk(this);
    captureButton_->setTextColor(ink);
    // An icon of another type makes the cast yield null and keeps its own colour.
    if (auto* icon = qobject_cast<SvgIcon*>(captureButton_->params().icon))
        icon->setColor(ink);
}

void PublishCoverField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The ink is read from the theme when it is applied, so a palette change has to apply it
    // again.
    if (event->type() == QEvent::PaletteChange)
        applyCaptureInk();
}

// The signal goes out on every call, also when the url is unchanged and the picker stays.
void PublishCoverField::setCover(std::optional<ViewMediaItem> cover)
{
    cover_ = std::move(cover);
    rebuildImageField();
    Q_EMIT coverChanged();
}

void PublishCoverField::rebuildImageField()
{
    const QString url = cover_ ? cover_->url : QString();
    // The pointer is tested too, because the first call without a cover compares two empty urls
    // and must still build a picker.
    if (imageField_ && url == imageFieldUrl_)
        return;
    // A new picker takes over the index of the old one. With a label the column holds label 0,
    // picker 1, button box 2 and the stretch, so the replacement goes back in at 1; appending it
    // would put it below the button.
    int at = column_->count();
    if (imageField_) {
        at = column_->indexOf(imageField_);
        // It may be the field whose removal is being reported right now.
        imageField_->hide();
        column_->removeWidget(imageField_);
        imageField_->deleteLater();
        imageField_ = nullptr;
    }
    imageFieldUrl_ = url;

    PublishImagePicker::Params picker;
    picker.mode = CoverType::Single;
    if (cover_)
        picker.images = {ImageEntry {cover_->id, cover_->url}};
    picker.maximum = 1;
    picker.slotSize = kCoverFieldSlotSize;
    picker.gap = kCoverFieldSlotGap;
    // The callbacks are captured by value, so the picker's handlers do not depend on params_.
    picker.onAdded = [add = params_.addCover](int index, UploadedImageInfo info) {
        return add ? add(index, coverMediaOf(info)) : noCoverId();
    };
    picker.onReplaced = [replace = params_.replaceCover](int index, UploadedImageInfo info,
                                                         std::optional<ImageEntry> previous) {
        // Without a previous picture the form's callback receives an item with default members.
        const ViewMediaItem current = previous ? coverItemOf(*previous) : ViewMediaItem {};
        return replace ? replace(index, coverMediaOf(info), current) : noCoverWork();
    };
    const QPointer<PublishCoverField> self(this);
    picker.onRemoved = [self](int, ImageEntry removed) {
        if (self)
            runDetached(self->removeShownCover(coverItemOf(removed)));
    };
    imageField_ = new PublishImagePicker(std::move(picker), sources_, this);
    column_->insertWidget(at, imageField_, 0, Qt::AlignLeft);
}

// The form's callback is awaited first and the cover is dropped afterwards; if the callback
// throws, cover_ keeps its value. The callback is copied into the coroutine because params_ goes
// with the field.
QCoro::Task<> PublishCoverField::removeShownCover(ViewMediaItem removed)
{
    const QPointer<PublishCoverField> self(this);
    const RemoveCover remove = params_.removeCover;
    if (remove)
        co_await remove(removed);
    if (self)
        setCover(std::nullopt);
}

QCoro::Task<> PublishCoverField::openCoverEditor()
{
    const QPointer<PublishCoverField> self(this);
    // The dialog may call this after the field is gone, so the pointer is checked at the press.
    const CoverEditorConfirm confirm = [self](QByteArray cropped) {
        return self ? self->confirmCoverEdit(std::move(cropped)) : closeCoverDialog();
    };
    co_await showCoverEditorDialog(this, params_.videoPath, Clock::instance(), confirm);
}

QCoro::Task<bool> PublishCoverField::confirmCoverEdit(QByteArray croppedCover)
{
    const QPointer<PublishCoverField> self(this);
    if (croppedCover.isEmpty()) {
        // Nothing cut yet (frames still loading, or none to be had): an empty
        // file must not become the record's cover.
        showWarningToast(this, kCoverNotCutYet);
        co_return false;
    }
    const std::shared_ptr<ImageCacheService> cache = sources_.cache;
    if (!cache)
        co_return false;
    // Taken before the upload: the picture it leaves in the cloud space is
    // attached to the record also when the field goes meanwhile.
    const std::optional<ViewMediaItem> current = cover_;
    const AddCover add = params_.addCover;
    const ReplaceCover replace = params_.replaceCover;
    // Captured before the upload starts, so that holds() further down tests the sign-in from the
    // time of the press.
    const RunSignIn signIn = co_await RunSignIn::current();
    // The clock's milliseconds keep the names of successive crops apart, for example
    // cover_1700000000000.jpg.
    const QString fileName =
        QStringLiteral("cover_") + QString::number(Clock::instance().nowMs()) + QStringLiteral(".jpg");
    const std::optional<CloudUploadResult> uploaded = co_await uploadCoverImage(*cache, fileName, croppedCover);
    if (!uploaded)
        co_return false; // the upload has told the user why
    // Nothing is attached for a user who signed out meanwhile, nor with
    // someone else's sign-in.
    const bool holds = co_await signIn.holds();
    // True closes the dialog although nothing was attached and the field's cover stays as it was.
    if (!holds)
        co_return true;

    UploadedMedia media;
    media.objectKey = uploaded->objectKey;
    media.url = uploaded->url;
    try {
        if (!current) {
            logDebug(QStringLiteral("视频抽取封面完成，新增 url: ") + media.url);
            std::optional<QString> id;
            if (add)
                id = co_await add(0, media);
            // Without an id, be it from a missing callback or one that made no entry, the field's
            // cover is not set; the result is still true and the dialog closes.
            if (self && id) {
                ViewMediaItem added;
                added.id = *id;
                added.url = media.url;
                self->setCover(added);
            }
        } else {
            logDebug(QStringLiteral("视频抽取封面完成，替换 url: ") + media.url);
            if (replace)
                co_await replace(0, media, *current);
            if (self) {
                // The entry keeps its id and takes the new url, and it is the differing url that
                // makes rebuildImageField() build a new picker.
                ViewMediaItem replaced = *current;
                replaced.url = media.url;
                self->setCover(replaced);
            }
        }
    } catch (...) {
        co_return false; // the form's callback failed: the dialog stays
    }
    co_return true;
}

} // namespace mofan
