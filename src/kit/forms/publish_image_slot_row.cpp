/*
 * Keeps one view per slot of the controller, matched by position, inside a horizontal scroll area.
 * Each change the controller announces runs render, which adds or drops views at the end, gives
 * every view its slot again and fits the height. Buttons find their slot through the controller at
 * the press and pass it to the callbacks in params_.
 */
#include "kit/forms/publish_image_slot_row.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/forms/image_slot_view.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/scroll/scroll_step.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace mofan {

PublishImageSlotRow::PublishImageSlotRow(std::shared_ptr<ImageSlotsController> controller, Params params,
                                         QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)), params_(std::move(params))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    content_ = new QWidget;
    row_ = new QHBoxLayout(content_);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(params_.gap);
    // The stretch stays last, since views are inserted at their own position before it; it keeps a
    // short row to the left.
    row_->addStretch(1);
    scroll_ = plainScrollArea(content_, Qt::Horizontal);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setFixedHeight(params_.slotSize.height());
    scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(scroll_);

    render();
    subscription_ = controller_->listen([this] { render(); });
}

int PublishImageSlotRow::scrollBarRoom(int width) const
{
    const int count = int(controller_->slots().size());
    if (count == 0)
        return 0;
    // Six slots of 120 with gaps of 10 need 6 * 120 + 5 * 10 = 770, so a width of 600 gets a
    // scroll bar and one of 770 does not.
    const int needed = count * params_.slotSize.width() + (count - 1) * params_.gap;
    return needed > width ? scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
}

void PublishImageSlotRow::fitHeight()
{
    // The bar's room is added below the slots so that it does not cover them. It depends on the
    // width, so each resize comes through here.
    scroll_->setFixedHeight(params_.slotSize.height() + scrollBarRoom(width()));
}

void PublishImageSlotRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitHeight();
}

void PublishImageSlotRow::render()
{
    const QList<SlotRef>& slots = controller_->slots();
    // Surplus views are deleted later, not at once, because the press that removed the slot may
    // still be running in one of them.
    while (views_.size() > slots.size()) {
        ImageSlotView* view = views_.takeLast();
        view->hide();
        view->deleteLater();
    }
    while (views_.size() < slots.size()) {
        const qsizetype position = views_.size();
        // The callbacks look the slot up when pressed: the row may have
        // changed since this view was made.
        auto slotAt = [this, position]() -> SlotRef {
            const QList<SlotRef>& current = controller_->slots();
            return position < current.size() ? current[position] : nullptr;
        };
        auto forward = [slotAt](const std::function<void(SlotRef)>& callback) {
            return [slotAt, callback] {
                if (SlotRef slot = slotAt(); slot && callback)
                    callback(slot);
            };
        };
        ImageSlotView::Params p;
        p.size = params_.slotSize;
        p.hideReplace = params_.hideReplace;
        p.readOnly = controller_->readOnly();
        p.onAdd = forward(params_.onAdd);
        p.onZoom = forward(params_.onZoom);
        p.onReplace = forward(params_.onReplace);
        p.onDelete = forward(params_.onDelete);
        auto* view = new ImageSlotView(std::move(p), content_);
        row_->insertWidget(static_cast<int>(position), view);
        views_.append(view);
    }
    // Views that stay need this too: once the first slot is removed, view 0 has to show what was
    // the second.
    for (qsizetype i = 0; i < slots.size(); ++i)
        views_[i]->setSlot(*slots[i]);
    fitHeight();
}

void PublishImageSlotRow::scrollToEndLater()
{
    QPointer<QScrollBar> bar(scroll_->horizontalScrollBar());
    // The delay lets the layout take in new slots first. The maximum is read when the timer fires,
    // as the value of now would stop short of them.
    scrollTimer_ = Clock::instance().singleShot(kScrollDelayMs, [bar] {
        if (bar)
            runDetached(animateScrollTo(bar, bar->maximum(), kScrollMs, ClockAnimation::easeOut()));
    });
}

} // namespace mofan
