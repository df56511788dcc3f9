/*
 * Gives each colour role as a plain function of the theme, so a widget can store a pointer to it
 * and ask again whenever it paints. Text, hint and primary come from the mode's colour set, the
 * status roles from theme.status.
 */
#include "kit/theme/colour_role.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/secondary_text.h"

namespace mofan::colourRole {

QColor text(const AppTheme& theme)
{
    return theme.colors.text;
}

QColor secondaryText(const AppTheme& theme)
{
    return secondaryTextColor(theme);
}

QColor hint(const AppTheme& theme)
{
    return theme.colors.hint;
}

QColor primary(const AppTheme& theme)
{
    return theme.colors.primary;
}

QColor onFill(const AppTheme& theme)
{
    // FixedColors sets this to white in both modes, so it does not follow the theme's text colour.
    return theme.fixedColors.onFill;
}

QColor success(const AppTheme& theme)
{
    return theme.status.success;
}

QColor warning(const AppTheme& theme)
{
    return theme.status.warning;
}

QColor danger(const AppTheme& theme)
{
    return theme.status.danger;
}

QColor info(const AppTheme& theme)
{
    return theme.status.info;
}

QColor neutral(const AppTheme& theme)
{
    return theme.status.neutral;
}

} // namespace mofan::colourRole
