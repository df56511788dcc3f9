#pragma once
// Seven five-pointed stars laid out for a 150 x 150 canvas.
#include "kit/painters/custom_painter.h"

#include <QPainterPath>

namespace mofan {

class SparkleStarsPainter : public CustomPainter {
public:
    explicit SparkleStarsPainter(bool isDark) : isDark(isDark) {}
    void paint(QPainter& painter, const QSizeF& size) const override;

    static QPainterPath starPath(double cx, double cy, double outerRadius, double innerRadius, double rotation);

    bool isDark;
};

} // namespace mofan
