/*
 * Translates between the stored enumerations and those the interface uses, sending values without
 * a counterpart to a default or to none.
 */
#include "shell/appearance/appearance_enums.h"

namespace mofan {

ThemeMode toThemeMode(ThemeModeEntity entity)
{
    switch (entity) {
    case ThemeModeEntity::Light:
        return ThemeMode::light;
    case ThemeModeEntity::Dark:
        return ThemeMode::dark;
    case ThemeModeEntity::System:
        // The fallback stands after the switch and there is no default label, so a value outside
        // the enumerators still yields system, and compilers can warn when a new enumerator is not
        // handled.
        break;
    }
    return ThemeMode::system;
}

ThemeModeEntity toThemeModeEntity(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::light:
        return ThemeModeEntity::Light;
    case ThemeMode::dark:
        return ThemeModeEntity::Dark;
    case ThemeMode::system:
        break;
    }
    return ThemeModeEntity::System;
}

LayoutDirection toLayoutDirection(LayoutDirectionEntity entity)
{
    return entity == LayoutDirectionEntity::RTLLayout ? LayoutDirection::rtlLayout : LayoutDirection::ltrLayout;
}

Nullable<TidewellTextDirection> toTextDirection(TextDirectionEntity entity)
{
    switch (entity) {
    case TextDirectionEntity::LTR:
        return TidewellTextDirection::ltr;
    case TextDirectionEntity::RTL:
        return TidewellTextDirection::rtl;
    case TextDirectionEntity::AUTO:
        return TidewellTextDirection::auto_;
    case TextDirectionEntity::FALLBACK:
    case TextDirectionEntity::ltr:
        break;
    }
    return {};
}

} // namespace mofan
