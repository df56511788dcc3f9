#pragma once
// Triangle with its apex at the bottom centre, filled and fully stroked.
#include "kit/painters/custom_painter.h"

#include <QColor>

namespace mofan {

class ArrowDownPainter : public CustomPainter {
public:
    ArrowDownPainter(QColor fillColor, QColor strokeColor) : fillColor(fillColor), strokeColor(strokeColor) {}
    void paint(QPainter& painter, const QSizeF& size) const override;

    QColor fillColor;
    QColor strokeColor;
};

} // namespace mofan
