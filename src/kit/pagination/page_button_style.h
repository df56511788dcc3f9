#pragma once
// Look of a page button of the page-number bar: its fill (invalid: none) and
// its outline.
#include "kit/buttons/button_shape.h"

#include <QColor>

namespace mofan {

struct PageButtonStyle {
    QColor backgroundColor {};
    ButtonShape shape {};

    bool operator==(const PageButtonStyle&) const = default;
};

} // namespace mofan
