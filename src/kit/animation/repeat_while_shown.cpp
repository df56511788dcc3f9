#include "kit/animation/repeat_while_shown.h"

#include "kit/animation/clock_animation.h"

#include <QEvent>
#include <QWidget>

namespace mofan {

namespace {

class ShownFilter : public QObject {
public:
    ShownFilter(QWidget* view, ClockAnimation& animation) : QObject(view), animation_(animation)
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            animation_.repeat();
        else if (event->type() == QEvent::Hide)
            animation_.stop();
        return false;
    }

private:
    ClockAnimation& animation_;
};

} // namespace

void repeatWhileShown(QWidget* view, ClockAnimation& animation)
{
    new ShownFilter(view, animation);
    if (view->isVisible())
        animation.repeat();
}

} // namespace mofan
