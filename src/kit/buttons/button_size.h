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

ButtonMetrics buttonMetrics(ButtonSize size);

} // namespace mofan
