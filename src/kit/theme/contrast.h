#pragma once
// Text contrast as WCAG measures it, on opaque colours.
#include <QColor>

namespace mofan {

// 1 (same luminance) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// `colour`, moved in tenths towards `towards` until it reaches `ratio` over
// `ground` (or is `towards`).
QColor withContrast(const QColor& colour, const QColor& ground, const QColor& towards, double ratio);

} // namespace mofan
