#pragma once
// The colour of text that stands back (descriptions, notes, hints under a
// control): the hint grey on light surfaces, the lighter shader4 on dark
// ones, where the hint grey all but vanishes.
#include "kit/theme/app_theme.h"

namespace mofan {

inline QColor secondaryTextColor(const AppTheme& theme)
{
    return theme.isDark() ? theme.colors.shader4 : theme.colors.hint;
}

} // namespace mofan
