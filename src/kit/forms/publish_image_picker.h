#pragma once
// The image picker of the publish forms and the feedback form: an optional
// row of cover-type choices above a row of image slots. A click on an empty
// slot, or on a slot's replace button, asks where the image comes from (local
// files, uploaded to the user's cloud space, or the cloud image library, as
// `sources` offers them); the flows of ImageSlotsController fill the slot and
// report to the form.
//
//   PublishImagePicker::Params p;
//   p.mode = CoverType::Custom;
//   p.onAdded = [](int, UploadedImageInfo info) -> QCoro::Task<std::optional<QString>> { ... };
//   p.onRemoved = [](int, ImageEntry entry) { ... };
//   auto* picker = new PublishImagePicker(std::move(p), {cache, files}, parent);
#include "core/images/image_slots_controller.h"
#include "core/images/uploaded_image_info.h"
#include "kit/forms/cover_type_option.h"
#include "kit/forms/publish_image_sources.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class CoverTypeRadioGroup;
class ImageCacheService;
class PublishImageSlotRow;

class PublishImagePicker : public QWidget {
    Q_OBJECT
public:
    using SlotRef = ImageSlotsController::SlotRef;
    // (slot index, the upload): the id of the new image, or none.
    using Added = std::function<QCoro::Task<std::optional<QString>>(int, UploadedImageInfo)>;
    // (slot index, the upload, the slot's previous image)
    using Replaced = std::function<QCoro::Task<>(int, UploadedImageInfo, std::optional<ImageEntry>)>;
    // (always 0, the removed image)
    using Removed = std::function<void(int, ImageEntry)>;

    struct Params {
        CoverType mode = CoverType::Custom;
        QList<ImageEntry> images {};
        int maximum = 5;
        QList<CoverTypeOption> coverTypeOptions {}; // no choice row when empty
        QSize slotSize {120, 120};
        int gap = 10;
        bool hideReplace = false;
        Added onAdded {};
        Replaced onReplaced {};
        Removed onRemoved {};
        std::function<void(CoverType)> onModeChanged {};
    };

    PublishImagePicker(Params params, PublishImageSources sources, QWidget* parent = nullptr);
    ~PublishImagePicker() override;

    const std::shared_ptr<ImageSlotsController>& controller() const { return controller_; }
    PublishImageSlotRow* slotRow() const { return row_; }
    CoverTypeRadioGroup* coverTypes() const { return coverTypes_; }
    CoverType mode() const { return controller_->mode(); }

    // Asks for the source of an image for the slot and runs the flow chosen:
    // adding, or replacing the image of slot `replaceIndex`.
    QCoro::Task<> chooseImage(SlotRef slot, std::optional<int> replaceIndex);

private:
    void changeMode(CoverType mode);
    void relayout();

    Params params_;
    PublishImageSources sources_;
    std::shared_ptr<ImageSlotsController> controller_;
    CoverTypeRadioGroup* coverTypes_ = nullptr;
    PublishImageSlotRow* row_ = nullptr;
    Subscription subscription_;
};

} // namespace mofan
