/*
 * Accepts presses, releases, double clicks and wheel turns, which stops Qt from handing them on to
 * the parent widget as it does with ignored ones.
 */
#include "kit/overlay/pointer_barrier.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace mofan {

PointerBarrier::PointerBarrier(QWidget* parent) : QWidget(parent) {}

void PointerBarrier::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void PointerBarrier::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void PointerBarrier::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void PointerBarrier::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

} // namespace mofan
