#pragma once
// The image picker of the publish forms and the feedback form: an optional
// title row (the label, at most two lines, and a smaller subtitle), an
// optional row of cover-type choices, and a row of image slots. Given a base
// height it keeps a fixed height: the base, plus the slot height unless the
// cover type is None, less the choice row's 40 when there are no choices,
// and, with a fixed width, the room of the slots' scroll bar while they are
// wider than the field. A click on an empty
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
class GeneralText;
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

    static constexpr int kTitleRowHeight = 40;
    static constexpr int kChoiceRowHeight = 40;
    // The zoomed picture's dialog, at most.
    static constexpr QSize kZoomSize {800, 800};

    struct Params {
        CoverType mode = CoverType::Custom;
        QList<ImageEntry> images {};
        int maximum = 5;
        QList<CoverTypeOption> coverTypeOptions {}; // no choice row when empty
        QSize slotSize {120, 120};
        int gap = 10;
        bool hideReplace = false;
        // No image can be added and no empty slot is offered.
        bool disabled = false;
        // The images' addresses are the user's storage (signed before they
        // are fetched); false for addresses anywhere on the web.
        bool signUrl = true;
        int width = 0; // a fixed width when positive
        QString label {}; // no title row when empty
        int labelRowWidth = 40;
        QString subtitle {}; // after the label, smaller; none when empty
        int baseHeight = -1; // a fixed height when not negative (see above)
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
    // The title row's texts; null without a label.
    QWidget* titleRow() const { return titleRow_; }
    GeneralText* labelText() const { return label_; }
    GeneralText* subtitleText() const { return subtitle_; }
    // The fixed height the params give in `mode` before any scroll bar; -1
    // without a base height.
    static int fieldHeight(const Params& params, CoverType mode);

    // Asks for the source of an image for the slot and runs the flow chosen:
    // adding, or replacing the image of slot `replaceIndex`.
    QCoro::Task<> chooseImage(SlotRef slot, std::optional<int> replaceIndex);

private:
    void changeMode(CoverType mode);
    void relayout();

    Params params_;
    PublishImageSources sources_;
    std::shared_ptr<ImageSlotsController> controller_;
    QWidget* titleRow_ = nullptr;
    GeneralText* label_ = nullptr;
    GeneralText* subtitle_ = nullptr;
    CoverTypeRadioGroup* coverTypes_ = nullptr;
    PublishImageSlotRow* row_ = nullptr;
    Subscription slotsChanged_;
    Subscription subscription_;
};

} // namespace mofan
