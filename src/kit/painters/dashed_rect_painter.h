#pragma once
// A frame of 5 px dashes (period 8) along the four edges, grey at 30 %.
#include "kit/painters/custom_painter.h"

#include <QPainterPath>

namespace mofan {

class DashedRectPainter : public CustomPainter {
public:
    void paint(QPainter& painter, const QSizeF& size) const override;
    // The dashes as one path of separate segments; the last dash of an edge
    // may run past the corner.
    static QPainterPath dashPath(const QSizeF& size);
};

} // namespace mofan
