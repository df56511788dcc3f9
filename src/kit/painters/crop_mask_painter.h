#pragma once
// Darkens everything but a centred hole (the crop window).
#include "kit/painters/custom_painter.h"

namespace mofan {

class CropMaskPainter : public CustomPainter {
public:
    CropMaskPainter(double holeWidth, double holeHeight) : holeWidth(holeWidth), holeHeight(holeHeight) {}
    void paint(QPainter& painter, const QSizeF& size) const override;

    double holeWidth;
    double holeHeight;
};

} // namespace mofan
