/*
 * Watches one widget through an event filter, turning its focus events into focusChanged and
 * offering its key events to the key handler. A QPointer holds the widget and becomes null when
 * the widget is destroyed, so later focus requests do nothing and hasFocus is false.
 */
#include "kit/focus/focus_node.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace mofan {

FocusNode::FocusNode(QObject* parent) : QObject(parent) {}

QWidget* FocusNode::widget() const
{
    return widget_;
}

FocusNode::~FocusNode()
{
    if (widget_)
        widget_->removeEventFilter(this);
}

void FocusNode::attach(QWidget* widget)
{
    if (widget_ == widget)
        return;
    // The filter leaves the old widget first, or that widget would go on sending its events here.
    if (widget_)
        widget_->removeEventFilter(this);
    widget_ = widget;
    if (widget_)
        widget_->installEventFilter(this);
}

void FocusNode::detach(QWidget* widget)
{
    // A late detach from a widget that was already replaced leaves the newer attachment alone.
    if (widget_ && widget_ == widget) {
        widget_->removeEventFilter(this);
        widget_ = nullptr;
    }
}

bool FocusNode::hasFocus() const
{
    return widget_ && widget_->hasFocus();
}

void FocusNode::requestFocus()
{
    if (widget_)
        widget_->setFocus(Qt::OtherFocusReason);
}

void FocusNode::unfocus()
{
    if (widget_)
        widget_->clearFocus();
}

bool FocusNode::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget_)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        // The event is only observed: it falls through to false and the widget still handles it.
        Q_EMIT focusChanged(true);
        break;
    case QEvent::FocusOut:
        Q_EMIT focusChanged(false);
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (keyHandler_ && keyHandler_(static_cast<const QKeyEvent&>(*event)) == KeyResult::handled) {
            // Accepting the override keeps shortcuts from firing; eating the
            // press keeps it from reaching the enclosing widgets.
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace mofan
