/*
 * Maps a button size to its fixed measures; a value outside the enum gets the same row as medium.
 */
#include "kit/buttons/button_size.h"

namespace mofan {

ButtonMetrics buttonMetrics(ButtonSize size)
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
