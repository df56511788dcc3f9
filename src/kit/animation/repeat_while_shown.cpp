/*
 * Follows a widget's show and hide events with an event filter and starts or stops an animation to
 * match. The filter keeps a bare reference, so the animation must outlive it.
 */
#include "kit/animation/repeat_while_shown.h"

#include "kit/animation/clock_animation.h"

#include <QEvent>
#include <QWidget>

namespace mofan {

namespace {

class ShownFilter : public QObject {
public:
    explicit ShownFilter(ClockAnimation& animation) : animation_(animation) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            animation_.repeat();
        else if (event->type() == QEvent::Hide)
            animation_.stop();
        // False lets the view handle the event as well.
        return false;
    }

private:
    ClockAnimation& animation_;
};

} // namespace

RepeatWhileShown::RepeatWhileShown(QWidget* view, ClockAnimation& animation)
    : filter_(std::make_unique<ShownFilter>(animation))
{
    view->installEventFilter(filter_.get());
    // A view already visible sends no Show event to start from.
    if (view->isVisible())
        animation.repeat();
}

// Deleting the filter takes it off the view's filters.
RepeatWhileShown::~RepeatWhileShown() = default;

} // namespace mofan
