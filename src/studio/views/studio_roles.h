#pragma once
// The studio screens' chip roles: a studio palette colour (its roles in
// studioRole, kit/theme/palettes/studio_palette.h) as the tint and the text.
#include "kit/text/tinted_chip.h"
#include "kit/theme/palettes/studio_palette.h"

namespace mofan::studioChip {

inline constexpr ChipRole accent{studioRole::accent, studioRole::accent};
inline constexpr ChipRole secondary{studioRole::secondaryText, studioRole::secondaryText};
inline constexpr ChipRole success{studioRole::success, studioRole::success};
inline constexpr ChipRole inactive{studioRole::inactiveStatus, studioRole::inactiveStatus};

} // namespace mofan::studioChip
