/*
 * Paints a rounded box with an optional shadow, fill and border, all taken from one look value
 * that setLook() replaces.
 */
#include "file_compare/views/file_compare_box.h"

#include <QPainter>
#include <QPainterPath>

namespace mofan {

FileCompareBox::FileCompareBox(QWidget* parent) : QWidget(parent) {}

// An equal look returns early, so restyling with unchanged colours causes no repaint.
void FileCompareBox::setLook(const Look& look)
{
    if (look_ == look)
        return;
    look_ = look;
    update();
}

// Leaves room for the shadow and half the border, since a pen is centred on its path: a border of
// 2 moves the edge in by 1.
QRectF FileCompareBox::boxRect() const
{
    const double room = shadowRoom(look_);
    const double half = look_.borderWidth / 2;
    return QRectF(rect()).adjusted(room + half, room + half, -room - half, -room - half);
}

void FileCompareBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    if (look_.shadow.isValid() && look_.shadowBlur > 0) {
        // A few widening rounded rings fading out stand in for a blur.
        const int steps = std::max(1, look_.shadowBlur / 2);
        QColor ring = look_.shadow;
        for (int i = steps; i >= 1; --i) {
            // Drawn from the outside in, and the filled shapes overlap, so the shadow deepens
            // towards the box. A blur of 8 gives 4 steps, from an eighth of the shadow's opacity
            // outermost to half innermost.
            ring.setAlphaF(look_.shadow.alphaF() * (1.0 - double(i - 1) / steps) / 2);
            QPainterPath path;
            path.addRoundedRect(box.translated(0, look_.shadowOffsetY).adjusted(-i, -i, i, i), look_.radius + i,
                                look_.radius + i);
            painter.fillPath(path, ring);
        }
    }
    QPainterPath path;
    path.addRoundedRect(box, look_.radius, look_.radius);
    if (look_.fill.isValid())
        painter.fillPath(path, look_.fill);
    if (look_.border.isValid() && look_.borderWidth > 0) {
        painter.setPen(QPen(look_.border, look_.borderWidth));
        painter.drawPath(path);
    }
}

} // namespace mofan
