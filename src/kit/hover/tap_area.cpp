#include "kit/hover/tap_area.h"

#include <QEnterEvent>
#include <QMouseEvent>

namespace mofan {

TapArea::TapArea(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
}

bool TapArea::startsTap(const QPoint&) const
{
    return true;
}

void TapArea::tap()
{
    // The action may close whatever holds this area, so it runs from a copy.
    if (auto onTap = onTap_)
        onTap();
}

void TapArea::hoverChanged(bool)
{
    update();
}

void TapArea::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (hovered_)
        return;
    hovered_ = true;
    hoverChanged(true);
}

void TapArea::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!hovered_)
        return;
    hovered_ = false;
    hoverChanged(false);
}

void TapArea::setPressed(bool pressed)
{
    if (pressed_ == pressed)
        return;
    pressed_ = pressed;
    update();
}

void TapArea::mousePressEvent(QMouseEvent* event)
{
    setPressed(event->button() == Qt::LeftButton && startsTap(event->position().toPoint()));
    event->accept();
}

void TapArea::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tapped = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    setPressed(false);
    event->accept();
    if (tapped)
        tap();
}

} // namespace mofan
