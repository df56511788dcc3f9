#pragma once
// A thin rounded outline stroked with a sweep gradient turned by `progress`
// (0 to 1 is one full turn).
#include "kit/painters/custom_painter.h"

#include <QColor>
#include <array>

namespace mofan {

class RotatingGradientBorderPainter : public CustomPainter {
public:
    RotatingGradientBorderPainter(double progress, bool isDark) : progress(progress), isDark(isDark) {}
    void paint(QPainter& painter, const QSizeF& size) const override;

    static std::array<QColor, 8> colors(bool isDark);

    double progress;
    bool isDark;
};

} // namespace mofan
