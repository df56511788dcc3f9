#pragma once
// Background grid of 30 px rounded cells (radius 7.5), stroked 1 px.
#include "kit/painters/custom_painter.h"

#include <QColor>

namespace mofan {

class RoundedGridPainter : public CustomPainter {
public:
    static constexpr double kCellSize = 30;
    static constexpr double kCornerRadius = 7.5;

    explicit RoundedGridPainter(QColor color) : color(color) {}
    void paint(QPainter& painter, const QSizeF& size) const override;

    QColor color;
};

} // namespace mofan
