#pragma once
// Size of a GeneralButton; every measure follows from it. The screens use
// medium (40 high) and small (32 high).
#include "records/enum.h"

namespace mofan {

enum class ButtonSize { xLarge, large, medium, small };
MOFAN_ENUM(ButtonSize, xLarge, large, medium, small)

struct ButtonMetrics {
    int height;
    int horizontalPadding;
    int labelFontSize;
    int gap;         // between icon and label
    int spinnerSize; // square
};

// Constant, so screens can build their own sizes on it.
constexpr ButtonMetrics buttonMetrics(ButtonSize size)
{
    switch (size) {
    case ButtonSize::xLarge: return {56, 20, 16, 10, 16};
    case ButtonSize::large: return {48, 18, 16, 8, 14};
    case ButtonSize::medium: return {40, 16, 14, 8, 12};
    case ButtonSize::small: return {32, 14, 12, 6, 10};
    }
    return {40, 16, 14, 8, 12};
}

} // namespace mofan
