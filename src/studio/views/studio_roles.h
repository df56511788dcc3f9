#pragma once
// The studio palette's colours as colour roles, for the studio screens'
// TextFormat constants and ChipRoles: each reads StudioPalette::of(theme).
#include "kit/text/tinted_chip.h"
#include "kit/theme/colour_role.h"

namespace mofan {

namespace studioRole {

QColor text(const AppTheme& theme);
QColor secondaryText(const AppTheme& theme);
QColor tertiaryText(const AppTheme& theme);
QColor hintText(const AppTheme& theme);
QColor accent(const AppTheme& theme);
QColor onAccent(const AppTheme& theme);
QColor success(const AppTheme& theme);
QColor warning(const AppTheme& theme);
QColor danger(const AppTheme& theme);
QColor inactiveStatus(const AppTheme& theme); // an inactive capability's orange

} // namespace studioRole

namespace studioChip {
// The text in the colour on its tint.
inline constexpr ChipRole accent{studioRole::accent, studioRole::accent};
inline constexpr ChipRole secondary{studioRole::secondaryText, studioRole::secondaryText};
inline constexpr ChipRole success{studioRole::success, studioRole::success};
inline constexpr ChipRole inactive{studioRole::inactiveStatus, studioRole::inactiveStatus};
} // namespace studioChip

} // namespace mofan
