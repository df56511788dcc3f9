/*
 * Joins the form's callbacks, a shared slots controller and the row of slot views into one field.
 * Presses in the row start detached coroutines: chooseImage asks for a source, gets files or cloud
 * images and hands them to the controller, which reports to the form through the wrappers made by
 * controllerOptions. The controller's changes come back through a listener that fits the height
 * again. Since a flow can still be waiting when the widget is destroyed, it keeps shared pointers
 * to what it needs and checks the picker before touching it again.
 */
#include "kit/forms/publish_image_picker.h"

#include "core/cloud/image_cache_service.h"
#include "core/state/run_detached.h"
#include "kit/forms/cover_type_radio_group.h"
#include "kit/forms/image_slot_view.h"
#include "kit/forms/image_source_dialog.h"
#include "kit/forms/publish_image_slot_row.h"
#include "kit/images/cloud_image_library.h"
#include "kit/images/image_preview_dialog.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "platform/files/file_picker_service.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {

constexpr double kImagePickerLabelSize = typeStep::kBody;
constexpr double kImagePickerSubtitleSize = typeStep::kCaption;
constexpr int kImagePickerSubtitleGap = spaceStep::kXs;

UploadedImageInfo uploaded(const QString& key, const QString& address)
{
    UploadedImageInfo info;
    info.objectKey = key;
    info.url = address;
    return info;
}

// The controller's callbacks hold copies of the form's, not the picker: a
// flow may outlive the picker's widget.
ImageSlotsController::Options controllerOptions(const PublishImagePicker::Params& params)
{
    ImageSlotsController::Options options;
    options.mode = params.mode;
    options.images = params.images;
    options.maximum = params.maximum;
    options.readOnly = params.disabled;
    options.signUrl = params.signUrl;
    // Without a handler the option stays unset; a wrapper around an empty function would throw
    // when called.
    if (params.onAdded) {
        options.onAdded = [added = params.onAdded](int index, ImageSlotsController::SlotRef, QString key,
                                                   QString address) {
            return added(index, uploaded(key, address));
        };
    }
    if (params.onReplaced) {
        options.onReplaced = [replaced = params.onReplaced](int index, ImageSlotsController::SlotRef slot,
                                                            QString key, QString address) {
            // The previous image is copied out of the slot, so the handler keeps it even if the
            // slot changes while it runs.
            std::optional<ImageEntry> previous;
            if (slot->image)
                previous = *slot->image;
            return replaced(index, uploaded(key, address), previous);
        };
    }
    // This wrapper is set even without a handler and checks for one itself. A slot that holds no
    // image entry is not reported.
    options.onRemoved = [removed = params.onRemoved](ImageSlotsController::SlotRef slot) {
        if (removed && slot->image)
            removed(0, *slot->image);
    };
    return options;
}

} // namespace

PublishImagePicker::PublishImagePicker(Params params, PublishImageSources sources, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), sources_(std::move(sources))
{
    // Must come before the slot row, which reads the controller's slots while it is being built.
    controller_ = ImageSlotsController::create(controllerOptions(params_), sources_.cache);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (params_.width > 0)
        setFixedWidth(params_.width);
    if (!params_.label.isEmpty()) {
        titleRow_ = new QWidget(this);
        titleRow_->setObjectName(QStringLiteral("imagePickerTitleRow"));
        titleRow_->setFixedSize(params_.labelRowWidth, kTitleRowHeight);
        auto* titleLine = new QHBoxLayout(titleRow_);
        titleLine->setContentsMargins(0, 0, 0, 0);
        titleLine->setSpacing(kImagePickerSubtitleGap);
        label_ = new GeneralText({.text = params_.label, .fontSize = kImagePickerLabelSize, .maxLines = 2}, titleRow_);
        titleLine->addWidget(label_, 0, Qt::AlignVCenter);
        if (!params_.subtitle.isEmpty()) {
            subtitle_ = new GeneralText(
                {.text = params_.subtitle, .fontSize = kImagePickerSubtitleSize, .maxLines = 1}, titleRow_);
            titleLine->addWidget(subtitle_, 0, Qt::AlignVCenter);
        }
        titleLine->addStretch(1);
        column->addWidget(titleRow_, 0, Qt::AlignLeft);
    }
    if (!params_.coverTypeOptions.isEmpty()) {
        coverTypes_ = new CoverTypeRadioGroup(params_.coverTypeOptions, params_.mode,
                                              [this](CoverType mode) { changeMode(mode); }, this);
        column->addWidget(coverTypes_, 0, Qt::AlignLeft);
    }

    PublishImageSlotRow::Params row;
    row.slotSize = params_.slotSize;
    row.gap = params_.gap;
    row.hideReplace = params_.hideReplace;
    row.onAdd = [this](SlotRef slot) { runDetached(chooseImage(std::move(slot), std::nullopt)); };
    row.onReplace = [this](SlotRef slot) {
        // The index is looked up at the press; a slot that is no longer in the list gives a
        // negative one and nothing is asked.
        const int index = controller_->indexOf(slot);
        if (index >= 0)
            runDetached(chooseImage(std::move(slot), index));
    };
    row.onZoom = [this](SlotRef slot) {
        if (slot->localFile)
            runDetached(showImagePreview(*slot->localFile, this, kZoomSize));
    };
    row.onDelete = [this](SlotRef slot) { runDetached(controller_->removeSlotImage(std::move(slot))); };
    row_ = new PublishImageSlotRow(controller_, std::move(row), this);
    column->addWidget(row_);
    column->addStretch(1);
    // The number of slots, and so the need of a scroll bar, follows the images.
    slotsChanged_ = controller_->listen([this] { relayout(); });
    relayout();
}

PublishImagePicker::~PublishImagePicker()
{
    // A running flow may still share the controller, so letting go of the pointer would not end
    // it. Disposing marks it as finished for chooseImage, which tests isDisposed after the source
    // dialog.
    controller_->dispose();
}

void PublishImagePicker::changeMode(CoverType mode)
{
    if (coverTypes_)
        coverTypes_->setValue(mode);
    runDetached(controller_->setMode(mode));
    if (params_.onModeChanged)
        params_.onModeChanged(mode);
    row_->render();
    relayout();
}

// With a base of 100 and slots 120 high, Custom gives 220 with choices and 180 without; None gives
// 100 and 60. A base below the choice row's height could fall under zero in None, hence the floor.
int PublishImagePicker::fieldHeight(const Params& params, CoverType mode)
{
    if (params.baseHeight < 0)
        return -1;
    int height = params.baseHeight;
    if (mode != CoverType::None)
        height += params.slotSize.height();
    if (params.coverTypeOptions.isEmpty())
        height -= kChoiceRowHeight;
    return std::max(0, height);
}

void PublishImagePicker::relayout()
{
    // Set before the height is worked out, because the test for scroll bar room below asks whether
    // the row is visible.
    row_->setVisible(controller_->mode() != CoverType::None);
    int height = fieldHeight(params_, controller_->mode());
    // isVisibleTo ignores whether the window is shown yet, so the first layout in the constructor
    // already counts the bar. The room is known only for a fixed width.
    if (height >= 0 && params_.width > 0 && row_->isVisibleTo(this))
        height += row_->scrollBarRoom(params_.width);
    if (height >= 0)
        setFixedHeight(height);
    updateGeometry();
}

QCoro::Task<> PublishImagePicker::chooseImage(SlotRef slot, std::optional<int> replaceIndex)
{
    // Everything needed after the first await is copied here. The widget may be destroyed during
    // any of the waits, after which its members must not be read; self turns null then.
    const QPointer<PublishImagePicker> self(this);
    const std::shared_ptr<ImageSlotsController> controller = controller_;
    const std::shared_ptr<CloudImageLibrary> library = sources_.library;
    const std::shared_ptr<FilePickerService> files = sources_.files;
    const ImageSource source = co_await chooseImageSource(this, library != nullptr);
    if (!self || controller->isDisposed() || source == ImageSource::none)
        co_return;

    const bool custom = controller->mode() == CoverType::Custom;
    bool added = false;
    if (source == ImageSource::local) {
        // Several files can be picked only when adding in Custom mode. A replacement, or an
        // addition in another mode, takes one file.
        const bool multiple = !replaceIndex && custom;
        if (!files)
            co_return;
        const QStringList extensions = ImageSlotsController::allowedExtensions();
        const QStringList picked = co_await files->pickFiles(extensions, multiple);
        if (picked.isEmpty() || !self)
            co_return;
        // Named before the awaits: GCC 12 may destroy a temporary of the
        // awaited expression twice.
        const QString first = picked.first();
        const QStringList chosen = multiple ? picked : QStringList {first};
        if (replaceIndex) {
            co_await controller->replaceWithLocalFile(*replaceIndex, first);
        } else {
            co_await controller->addLocalFiles(slot, chosen);
            added = true;
        }
    } else {
        // The dialog offers the cloud only when it was told that there is a library, so the
        // pointer is set in this branch.
        const CloudImageChoice choice = co_await library->choose(this);
        if (!self)
            co_return;
        if (replaceIndex) {
            co_await controller->replaceWithCloudImage(*replaceIndex, choice.objectKeys, choice.addresses);
        } else {
            co_await controller->addCloudImages(slot, choice.objectKeys, choice.addresses);
            added = true;
        }
    }
    // Tested again because the picker may have gone during the upload. Only additions in Custom
    // mode scroll to the end; a replacement leaves the row where it is.
    if (added && custom && self)
        self->row_->scrollToEndLater();
}

} // namespace mofan
