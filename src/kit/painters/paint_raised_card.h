#pragma once
// A card raised above the page: a soft shadow `elevation` px deep in the
// theme's shadow colour, the surface (or `fill`) with rounded corners, the
// dark mode's lift tint over it, and a thin border when one is given.
#include <QColor>
#include <QRectF>

class QPainter;

namespace mofan {

struct AppTheme;

void paintRaisedCard(QPainter& painter, const QRectF& card, double radius, int elevation, const AppTheme& theme,
                     const QColor& border = {}, const QColor& fill = {});

} // namespace mofan
