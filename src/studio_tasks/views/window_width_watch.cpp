/*
 * Keeps one event filter on the view and, when the view is not itself the window, a second on its
 * window, moving the second whenever the view is found in another one.
 */
#include "studio_tasks/views/window_width_watch.h"

#include <QEvent>
#include <QWidget>

namespace mofan {

WindowWidthWatch::WindowWidthWatch(QWidget* view, std::function<void()> onChange)
    : QObject(nullptr), view_(view), onChange_(std::move(onChange))
{
    view_->installEventFilter(this);
    follow();
}

WindowWidthWatch::~WindowWidthWatch()
{
    // The window may be gone first, which the QPointer shows as null; the view is a plain pointer
    // and must outlive this watch.
    if (window_ && window_ != view_)
        window_->removeEventFilter(this);
    view_->removeEventFilter(this);
}

int WindowWidthWatch::width() const
{
    return view_->window()->width();
}

void WindowWidthWatch::follow()
{
    QWidget* top = view_->window();
    if (top == window_)
        return;
    if (window_ && window_ != view_)
        window_->removeEventFilter(this);
    window_ = top;
    if (top != view_)
        top->installEventFilter(this);
}

bool WindowWidthWatch::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // Reparenting an ancestor sends the view no ParentChange, so the window is looked up again on
    // Show too.
    if (watched == view_ && (type == QEvent::ParentChange || type == QEvent::Show)) {
        follow();
        if (onChange_)
            onChange_();
    } else if (watched == window_ && type == QEvent::Resize && onChange_) {
        onChange_();
    }
    // Returning false lets the watched widgets handle their events as usual.
    return false;
}

} // namespace mofan
