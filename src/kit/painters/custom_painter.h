#pragma once
// A paint routine over a canvas of a given size, shown by CustomPaintView.
#include <QSizeF>

class QPainter;

namespace mofan {

class CustomPainter {
public:
    virtual ~CustomPainter() = default;
    virtual void paint(QPainter& painter, const QSizeF& size) const = 0;
};

} // namespace mofan
