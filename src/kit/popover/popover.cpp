/*
 * Opens a panel in the window's overlay layer beside an anchor and closes it again. Triggers end
 * in togglePopover() or showPopover(), which builds the panel, registers it with PopoverManager
 * and runs controller_ forward; its ticks pass the progress to overlay_. Ordinary closes go
 * through hidePopover() or dismiss(), while hiding or destroying the anchor removes the panels at
 * once through discardOverlay(). A reopening first moves the old panel to retiring_, so that
 * overlay_ and the controller serve the new one alone. The anchor's place reaches the layout
 * through the shared anchorLink_.
 */
#include "kit/popover/popover.h"

#include "kit/animation/clock_animation.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/popover/popover_handle.h"
#include "kit/popover/popover_manager.h"
#include "kit/popover/popover_overlay_content.h"

#include <QChildEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <utility>

namespace mofan {

Popover::Popover(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), controller_(std::make_unique<ClockAnimation>(kAnimationMs)),
      anchorLink_(std::make_shared<PopoverAnchorLink>())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (params_.child) {
        layout->addWidget(params_.child);
        // Listener mode sees clicks through event filters on the child's tree; gestureDetector
        // mode uses this widget's own mouse handlers instead.
        if (params_.triggerActions != PopoverTrigger::none && params_.clickHandler == PopoverClickHandler::listener)
            watchTree(params_.child);
    }
    controller_->setOnTick([this] {
        if (overlay_)
            overlay_->setProgress(controller_->value());
    });
    if (params_.handle)
        params_.handle->attach(this);
}

Popover::~Popover()
{
    // Set first, so that a hidePopover() reached during destruction would take the immediate path
    // instead of starting an animation.
    disposed_ = true;
    closeSilently();
}

bool Popover::isOpen() const
{
    // A panel fading out after dismiss() counts as closed, one fading after an animated
    // hidePopover() still as open.
    return PopoverManager::instance().contains(this);
}

QWidget* Popover::panel() const
{
    return overlay_ ? overlay_->panel() : nullptr;
}

void Popover::setDirection(PopoverDirection direction)
{
    params_.direction = direction;
    if (overlay_)
        overlay_->setDelegate(PopoverLayoutDelegate(anchorLink_, direction, params_.offset, params_.windowPadding));
}

void Popover::discardOverlay()
{
    // An overlay entry still shown (open, or closing with its animation) goes at once.
    controller_->stop();
    // A panel closing through dismiss() has left the manager, so it is taken from its layer
    // directly.
    if (PopoverManager::instance().contains(this))
        PopoverManager::instance().remove(this);
    else if (overlay_)
        if (auto* layer = OverlayLayer::of(overlay_))
            layer->remove(overlay_);
    overlay_ = nullptr;
    // Replaced panels still fading go too, and report no close.
    for (const auto& old : std::exchange(retiring_, {}))
        if (old)
            if (auto* layer = OverlayLayer::of(old))
                layer->remove(old);
}

void Popover::retireOverlay()
{
    if (!overlay_)
        return;
    // An open panel closes animated and notifying; one already closing keeps
    // the notification its close asked for.
    const bool notify = controller_->status() == ClockAnimation::Status::reverse ? closingNotifies_ : true;
    PopoverManager::instance().release(this);
    // The fade starts from the progress reached: a panel replaced at 0.5 of its opening fades out
    // from 0.5, without a jump to full.
    const double from = controller_->value();
    controller_->stop();
    QPointer<PopoverOverlayContent> old = std::exchange(overlay_, nullptr);
    retiring_.append(old);
    QPointer<Popover> self(this);
    old->fadeOut(from, [self, old, notify] {
        if (old)
            if (auto* layer = OverlayLayer::of(old))
                layer->remove(old);
        // Reports nothing when the popover is gone or discardOverlay() has already dropped this
        // panel.
        if (!self || !self->retiring_.removeAll(old))
            return;
        if (notify)
            self->notifyClosed();
    });
}

void Popover::showPopover()
{
    if (!params_.popupBuilder)
        return;
    // The panel shown now fades out with its close callback while the new one
    // opens at once; neither's end touches the other.
    retireOverlay();
    auto& manager = PopoverManager::instance();
    // Asked before add(), after which this popover would itself be registered.
    const bool isRoot = manager.isEmpty();
    updateAnchorLink();
    auto* content = new PopoverOverlayContent(
        this, isRoot, params_.popupBuilder(),
        PopoverLayoutDelegate(anchorLink_, params_.direction, params_.offset, params_.windowPadding),
        params_.panelDecorationMargins);
    overlay_ = content;
    // The controller is shared by successive openings, so the last one's value is cleared before
    // forward().
    controller_->setValue(0);
    manager.add(this, content, params_.asBarrier);
    content->relayout();
    content->focusPanel();
    controller_->forward();
}

// The animated path keeps the popover registered until the fade ends; the other removes it at
// once. A popover outside the manager returns early, so a dismissed one is not reported twice.
void Popover::hidePopover(bool animated, bool notify)
{
    auto& manager = PopoverManager::instance();
    if (!manager.contains(this))
        return;
    if (animated && !disposed_) {
        closingNotifies_ = notify;
        QPointer<Popover> self(this);
        controller_->reverse([self, notify] {
            if (!self)
                return;
            PopoverManager::instance().remove(self);
            self->overlay_ = nullptr;
            if (notify)
                self->notifyClosed();
        });
        return;
    }
    controller_->stop();
    manager.remove(this);
    // Cleared before the callback, so an onClose that reopens the popover finds no old panel to
    // retire.
    overlay_ = nullptr;
    if (notify)
        notifyClosed();
}

void Popover::togglePopover(const std::function<void()>& open)
{
    // During an animated hidePopover() this ends the fade at once; during dismiss() the popover is
    // no longer open, so a click opens a new panel.
    if (isOpen()) {
        hidePopover();
        return;
    }
    if (open)
        open();
    else
        showPopover();
}

void Popover::dismiss()
{
    // Already out of the manager; the panel fades out, then goes.
    closingNotifies_ = true;
    QPointer<Popover> self(this);
    controller_->reverse([self] {
        if (!self)
            return;
        if (self->overlay_)
            if (auto* layer = OverlayLayer::of(self->overlay_))
                layer->remove(self->overlay_);
        self->overlay_ = nullptr;
        self->notifyClosed();
    });
}

void Popover::closeSilently()
{
    discardOverlay();
}

void Popover::notifyClosed()
{
    if (params_.onClose)
        params_.onClose();
}

void Popover::watchTree(QWidget* widget)
{
    // Qt keeps one entry per filter object, so watching a widget again does not make it report
    // twice.
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool Popover::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        auto* added = static_cast<QChildEvent*>(event)->child();
        // A child may still be under construction when ChildAdded arrives, so it is treated as a
        // plain QWidget only.
        if (added->isWidgetType())
            watchTree(static_cast<QWidget*>(added));
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // Raw pointer-down on the anchor; the child keeps its own handling.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if ((mouse->button() == Qt::LeftButton && (params_.triggerActions & PopoverTrigger::click))
            || (mouse->button() == Qt::RightButton && (params_.triggerActions & PopoverTrigger::secondaryClick)))
            togglePopover();
    }
    return QWidget::eventFilter(watched, event);
}

void Popover::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (params_.triggerActions & PopoverTrigger::hover)
        showPopover();
}

void Popover::mousePressEvent(QMouseEvent* event)
{
    if (params_.clickHandler == PopoverClickHandler::gestureDetector && params_.triggerActions != PopoverTrigger::none) {
        tapButton_ = event->button();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void Popover::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap needs the same button pressed and released, with the pointer still inside; a release
    // outside is consumed without toggling.
    if (params_.clickHandler == PopoverClickHandler::gestureDetector && tapButton_ == event->button()) {
        tapButton_ = Qt::NoButton;
        event->accept();
        if (!rect().contains(event->position().toPoint()))
            return;
        if ((event->button() == Qt::LeftButton && (params_.triggerActions & PopoverTrigger::click))
            || (event->button() == Qt::RightButton && (params_.triggerActions & PopoverTrigger::secondaryClick)))
            togglePopover();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void Popover::updateAnchorLink()
{
    if (!window() || !isVisible()) {
        return;
    }
    const QPointF position = mapTo(window(), QPoint(0, 0));
    const QSizeF size(this->size());
    // Painting also comes through here, so an unchanged place must not queue another layout.
    if (anchorLink_->position == position && anchorLink_->size == size)
        return;
    anchorLink_->position = position;
    anchorLink_->size = size;
    // Queued, so the layout runs after the current move, resize or paint event; Qt drops the call
    // if the overlay is deleted first.
    if (overlay_)
        QMetaObject::invokeMethod(overlay_, &PopoverOverlayContent::relayout, Qt::QueuedConnection);
}

void Popover::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    updateAnchorLink();
}

void Popover::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateAnchorLink();
}

void Popover::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // An ancestor's move sends this widget no move event, so painting is a further chance to
    // notice a new place in the window.
    updateAnchorLink();
}

void Popover::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, such as minimising the window, and leaves
    // the panel in place.
    if (event->spontaneous())
        return;
    // Taken out of view: the panel goes at once, without the close callback.
    anchorLink_->clear();
    closeSilently();
}

} // namespace mofan
