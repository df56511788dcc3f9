#pragma once
// A button's outline: a rounded rectangle and the side drawn inside it.
#include <QColor>

namespace mofan {

struct ButtonShape {
    double radius = 8;
    QColor sideColor {}; // invalid: no side
    double sideWidth = 0; // 0: a hairline

    bool operator==(const ButtonShape&) const = default;
};

} // namespace mofan
