#pragma once
// The colour with its alpha set to `opacity` (0 to 1).
#include <QColor>

namespace mofan {

QColor withOpacity(QColor color, double opacity);

} // namespace mofan
