#pragma once
// A thin rounded outline stroked with a sweep gradient turned by `progress`
// (0 to 1 is one full turn). A tall canvas of which a band is exposed paints
// that band only (paintBand): the outline's cost then follows the band, not
// the canvas.
#include "kit/painters/custom_painter.h"

#include <QColor>
#include <QRectF>
#include <array>

namespace mofan {

class RotatingGradientBorderPainter : public CustomPainter {
public:
    RotatingGradientBorderPainter(double progress, bool isDark) : progress(progress), isDark(isDark) {}
    void paint(QPainter& painter, const QSizeF& size) const override;
    // The same pixels as paint() between the canvas rows `top` and `bottom`.
    void paintBand(QPainter& painter, const QSizeF& size, double top, double bottom) const;

    static std::array<QColor, 8> colors(bool isDark);

    double progress;
    bool isDark;
};

// The rectangle to draw for the rows `top` to `bottom` of a rounded
// rectangle: its top and bottom edges moved to just beyond the band when they
// lie further out, so that their corners, drawn there, fall outside it.
QRectF roundedRectInBand(const QRectF& rect, double radius, double top, double bottom);

} // namespace mofan
