/*
 * Paints a rounded fill and an optional border in colours asked from callbacks at each paint, and
 * repaints on a palette change. The fill callback is required; an empty border callback means no
 * border.
 */
#include "kit/layout/rounded_box.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace mofan {

RoundedBox::RoundedBox(Color fill, Color border, double radius, QWidget* parent)
    : QWidget(parent), fill_(std::move(fill)), border_(std::move(border)), radius_(radius)
{
}

void RoundedBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half pixel puts the 1 px border line on whole pixels inside the box.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    p.fillPath(path, fill_(this));
    if (border_) {
        p.setPen(QPen(border_(this), 1));
        p.drawPath(path);
    }
}

void RoundedBox::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

} // namespace mofan
