#pragma once
// One slot of an image row. Empty: a dashed frame with the add-image icon,
// and a click asks to add. With a picture: the local file drawn to cover the
// slot; while it uploads a veil with the progress; while the pointer is over
// it a veil with "imagePicker.zoom", "imagePicker.replace" (unless hidden)
// and a delete button in the top-right corner. A slot whose image has no
// local copy yet shows a quiet placeholder.
#include "core/images/image_slot.h"
#include "kit/hover/tap_area.h"

#include <QImage>

#include <functional>

namespace mofan {

class GeneralButton;
class SvgIcon;
class TooltipIconButton;

class ImageSlotView : public TapArea {
    Q_OBJECT
public:
    struct Params {
        QSize size {120, 120};
        bool hideReplace = false;
        bool readOnly = false;
        std::function<void()> onAdd {};
        std::function<void()> onZoom {};
        std::function<void()> onReplace {};
        std::function<void()> onDelete {};
    };

    explicit ImageSlotView(Params params, QWidget* parent = nullptr);

    void setSlot(const ImageSlot& slot);
    const ImageSlot& slot() const { return slot_; }
    bool showsPicture() const { return !picture_.isNull(); }
    // The pieces a user sees and presses: nullptr or hidden when not shown.
    SvgIcon* addIcon() const { return addIcon_; }
    GeneralButton* zoomButton() const { return zoom_; }
    GeneralButton* replaceButton() const { return replace_; }
    TooltipIconButton* deleteButton() const { return delete_; }
    // "37%" while uploading, else empty.
    QString progressText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Only an empty slot that may change asks to add.
    void tap() override;
    void hoverChanged(bool hovered) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isEmpty() const { return !slot_.localFile && !slot_.image; }
    void loadPicture();
    void refresh();
    void applyTheme();
    void retranslate();

    Params params_;
    ImageSlot slot_;
    QString pictureFile_;
    QImage picture_;
    SvgIcon* addIcon_ = nullptr;
    QWidget* actions_ = nullptr;
    GeneralButton* zoom_ = nullptr;
    GeneralButton* replace_ = nullptr;
    TooltipIconButton* delete_ = nullptr;
};

} // namespace mofan
