/*
 * Generates one colour getter per palette role, each reading its field from the palette of the
 * theme it is given. Texts and chips can hold the function instead of a colour, so the same
 * constant serves both modes.
 */
#include "studio/views/studio_roles.h"

#include "kit/theme/palettes/studio_palette.h"

namespace mofan::studioRole {

// The argument names both the function and the StudioPalette member, so a role added here needs a
// palette field spelled the same.
#define MOFAN_STUDIO_ROLE(field)                                                                                       \
    QColor field(const AppTheme& theme)                                                                                \
    {                                                                                                                  \
        return StudioPalette::of(theme).field;                                                                         \
    }

MOFAN_STUDIO_ROLE(text)
MOFAN_STUDIO_ROLE(secondaryText)
MOFAN_STUDIO_ROLE(tertiaryText)
MOFAN_STUDIO_ROLE(hintText)
MOFAN_STUDIO_ROLE(accent)
MOFAN_STUDIO_ROLE(onAccent)
MOFAN_STUDIO_ROLE(success)
MOFAN_STUDIO_ROLE(warning)
MOFAN_STUDIO_ROLE(danger)
MOFAN_STUDIO_ROLE(inactiveStatus)

#undef MOFAN_STUDIO_ROLE

} // namespace mofan::studioRole
