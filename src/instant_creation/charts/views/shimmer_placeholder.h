#pragma once
// The placeholder of charts that are still coming: `count` white boxes of a
// given size with rounded corners, wrapped 8 apart, under the kit's shimmer.
#include "kit/feedback/skeleton_boxes.h"

namespace mofan {

class ShimmerPlaceholder : public SkeletonBoxes {
    Q_OBJECT
public:
    using SkeletonBoxes::SkeletonBoxes;
};

} // namespace mofan
