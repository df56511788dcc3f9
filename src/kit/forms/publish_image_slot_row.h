#pragma once
// The row of image slots of an image picker: one ImageSlotView per slot of
// its controller, side by side in a horizontally scrolling view, redrawn at
// every change of the controller. It hands the slot a user pressed to the
// picker; it can glide to its end (after an addition to a free list).
#include "core/images/image_slots_controller.h"
#include "core/clock/timer_handle.h"
#include "records/broadcast.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QScrollArea;

namespace mofan {

class ImageSlotView;

class PublishImageSlotRow : public QWidget {
    Q_OBJECT
public:
    using SlotRef = ImageSlotsController::SlotRef;
    static constexpr qint64 kScrollDelayMs = 200;
    static constexpr qint64 kScrollMs = 300;

    struct Params {
        QSize slotSize {120, 120};
        int gap = 10;
        bool hideReplace = false;
        std::function<void(SlotRef)> onAdd {};
        std::function<void(SlotRef)> onZoom {};
        std::function<void(SlotRef)> onReplace {};
        std::function<void(SlotRef)> onDelete {};
    };

    PublishImageSlotRow(std::shared_ptr<ImageSlotsController> controller, Params params, QWidget* parent = nullptr);

    const QList<ImageSlotView*>& slotViews() const { return views_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // Redraws from the controller's slots.
    void render();
    // The height its scroll bar takes when the slots are wider than `width`, else 0.
    int scrollBarRoom(int width) const;

    // Glides to the end of the row kScrollDelayMs from now, in kScrollMs.
    void scrollToEndLater();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // As high as a slot, and its scroll bar while the slots are wider than the row.
    void fitHeight();

    std::shared_ptr<ImageSlotsController> controller_;
    Params params_;
    Subscription subscription_;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QList<ImageSlotView*> views_;
    TimerHandle scrollTimer_;
};

} // namespace mofan
