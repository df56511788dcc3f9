/*
 * Holds one child widget and keeps it at the panel's full size, shifted by offset_. Replacing the
 * child and resizing the panel both go through place().
 */
#include "shell/sidebar/slide_panel.h"

#include <cmath>

namespace mofan {

SlidePanel::SlidePanel(QWidget* child, double durationSeconds, QWidget* parent) : QWidget(parent)
{
    setDuration(durationSeconds);
    setChild(child);
}

SlidePanel::~SlidePanel() = default;

void SlidePanel::setDuration(double seconds)
{
    // Rounded, not cut, so a product just below a whole millisecond does not lose one: 0.35 gives
    // 350.
    durationMs_ = std::llround(seconds * 1000.0);
}

void SlidePanel::setChild(QWidget* child)
{
    // Without this, setting the same child again would schedule it for deletion.
    if (child_ == child)
        return;
    if (child_) {
        // Deletion waits for the event loop, so the old child is hidden at once.
        child_->hide();
        child_->deleteLater();
    }
    child_ = child;
    if (child_) {
        child_->setParent(this);
        child_->show();
        place();
    }
}

void SlidePanel::place()
{
    if (child_)
        child_->setGeometry(QRect(offset_.toPoint(), size()));
}

void SlidePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

} // namespace mofan
