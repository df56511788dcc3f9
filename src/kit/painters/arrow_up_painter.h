#pragma once
// Triangle with its apex at the top centre; only the slanted sides are stroked
// so the base merges with the card below it.
#include "kit/painters/custom_painter.h"

#include <QColor>

namespace mofan {

class ArrowUpPainter : public CustomPainter {
public:
    ArrowUpPainter(QColor fillColor, QColor strokeColor) : fillColor(fillColor), strokeColor(strokeColor) {}
    void paint(QPainter& painter, const QSizeF& size) const override;

    QColor fillColor;
    QColor strokeColor;
};

} // namespace mofan
