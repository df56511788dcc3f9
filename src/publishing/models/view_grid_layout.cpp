#include "publishing/models/view_grid_layout.h"

namespace mofan {

ViewGridColumns viewGridColumns(int width)
{
    // A card and the smallest gap after it, and the sides less one gap.
    constexpr int kStride = kViewGridCardWidth + kViewGridMinGap;
    constexpr int kFrame = 2 * kViewGridSide - kViewGridMinGap;
    int count = width > kFrame ? (width - kFrame) / kStride : 0;
    while (count > 1) {
        const double gap = double(width - 2 * kViewGridSide - kViewGridCardWidth * count) / (count - 1);
        if (gap >= kViewGridMinGap)
            return {count, gap};
        --count;
    }
    return {};
}

} // namespace mofan
