#pragma once
// Size of a GeneralButton; every measure follows from it. The screens use
// medium (40 high) and small (32 high).
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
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
    using namespace spaceStep;
    using namespace typeStep;
    switch (size) {
    case ButtonSize::xLarge: return {56, kXl, kSubtitle, kSmMd, 16};
    case ButtonSize::large: return {48, kLgXl, kSubtitle, kSm, 14};
    case ButtonSize::medium: return {40, kLg, kBody, kSm, 12};
    case ButtonSize::small: return {32, kMdLg, kCaption, kXsSm, 10};
    }
    return {40, kLg, kBody, kSm, 12};
}

} // namespace mofan
