#pragma once
// How a popover's anchor receives clicks: `listener` sees every raw press on
// the anchor (its children keep theirs too); `gestureDetector` recognises a
// tap that the anchor's children left unclaimed.
#include "records/enum.h"

namespace mofan {

enum class PopoverClickHandler { listener, gestureDetector };
MOFAN_ENUM(PopoverClickHandler, listener, gestureDetector)

namespace PopoverTrigger {
inline constexpr int none = 0;
inline constexpr int click = 1;
inline constexpr int hover = 2;
inline constexpr int secondaryClick = 4;
} // namespace PopoverTrigger

} // namespace mofan
