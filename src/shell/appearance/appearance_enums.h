#pragma once
// The enumerations of the appearance settings: the stored forms (…Entity,
// written by value name) and what the interface uses.
#include "records/enum.h"
#include "records/maybe.h"

namespace mofan {

enum class ThemeModeEntity { Light, Dark, System };
MOFAN_ENUM(ThemeModeEntity, Light, Dark, System)

enum class LayoutDirectionEntity { LTRLayout, RTLLayout, ltr };
MOFAN_ENUM(LayoutDirectionEntity, LTRLayout, RTLLayout, ltr)

enum class TextDirectionEntity { LTR, RTL, AUTO, FALLBACK, ltr };
MOFAN_ENUM(TextDirectionEntity, LTR, RTL, AUTO, FALLBACK, ltr)

enum class UserDateFormatEntity { Locally, US, ISO, Friendly, DayMonthYear };
MOFAN_ENUM(UserDateFormatEntity, Locally, US, ISO, Friendly, DayMonthYear)

enum class UserTimeFormatEntity { TwelveHour, TwentyFourHour };
MOFAN_ENUM(UserTimeFormatEntity, TwelveHour, TwentyFourHour)

// Light, dark, or follow the operating system.
enum class ThemeMode { system, light, dark };
MOFAN_ENUM(ThemeMode, system, light, dark)

enum class LayoutDirection { ltrLayout, rtlLayout };
MOFAN_ENUM(LayoutDirection, ltrLayout, rtlLayout)

enum class TidewellTextDirection { auto_, ltr, rtl };
MOFAN_ENUM(TidewellTextDirection, auto_, ltr, rtl)

ThemeMode toThemeMode(ThemeModeEntity entity);
ThemeModeEntity toThemeModeEntity(ThemeMode mode);
// "RTLLayout" gives rtlLayout, everything else ltrLayout.
LayoutDirection toLayoutDirection(LayoutDirectionEntity entity);
// "LTR", "RTL", "AUTO" map one to one; "FALLBACK" and "ltr" give none.
Nullable<TidewellTextDirection> toTextDirection(TextDirectionEntity entity);

} // namespace mofan
