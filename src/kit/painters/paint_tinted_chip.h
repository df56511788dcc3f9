#pragma once
// The pill of a tinted chip: a rounded box filled with a colour (the primary
// colour, a status colour, or a screen's accent) at low alpha, and when asked
// a border of that colour (at its own opacity) inside the box.
#include <QColor>
#include <QRectF>

class QPainter;

namespace mofan {

inline constexpr double kTintedChipOpacity = 0.12;

void paintTintedChip(QPainter& painter, const QRectF& box, const QColor& color, double radius,
                     double opacity = kTintedChipOpacity, double borderWidth = 0, double borderOpacity = 1);

} // namespace mofan
