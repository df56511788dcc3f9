/*
 * Describes the appearance as the interface reads it, with plain booleans and numbers where the
 * persisted record allows null. The cubit gets its first value from fromSettings; after that it
 * copies the current state, changes one member and emits the copy, so members it does not touch
 * carry over.
 */
#pragma once
// The state of AppearanceSettingsCubit.
#include <QString>
#include <cstdint>

#include "kit/i18n/app_locale.h"
#include "kit/theme/built_in_theme.h"
#include "records/maybe.h"
#include "records/record.h"
#include "shell/appearance/appearance_enums.h"
#include "shell/appearance/appearance_settings.h"

namespace mofan {

struct AppearanceSettingsState {
    BuiltInTheme appTheme = BuiltInTheme::defaultTheme();
    ThemeMode themeMode = ThemeMode::system;
    QString font;
    QString monospaceFont;
    LayoutDirection layoutDirection = LayoutDirection::ltrLayout;
    // The one member that may be empty, as it is in a default-constructed state.
    Nullable<TidewellTextDirection> textDirection;
    AppLocale locale = AppLocale::zhCN();
    // This and menuOffset hold the values from the start of the cubit, whose setters for them
    // change only the saved record.
    bool isMenuCollapsed = false;
    double menuOffset = 0.0;
    UserDateFormatEntity dateFormat = UserDateFormatEntity::Locally;
    UserTimeFormatEntity timeFormat = UserTimeFormatEntity::TwelveHour;
    QString timezoneId;
    bool isLeftPanelExpanded = true;
    bool isRightPanelExpanded = true;
    bool isBottomPanelExpanded = true;
    bool isGridView = false;
    bool isRagLeftPanelExpanded = true;
    bool isRagRightPanelExpanded = true;
    bool isRagBottomPanelExpanded = true;
    std::int64_t webviewWindowType = 0;

    // Every field from the settings; absent values take their defaults, and
    // the date and time fields always hold Locally, TwelveHour and "".
    static AppearanceSettingsState fromSettings(const BuiltInTheme& theme, const AppearanceSettings& settings);
};
// Repeats the members of the struct in their declared order; a new member has to be added in both
// places.
MOFAN_RECORD(AppearanceSettingsState, appTheme, themeMode, font, monospaceFont, layoutDirection, textDirection,
             locale, isMenuCollapsed, menuOffset, dateFormat, timeFormat, timezoneId, isLeftPanelExpanded,
             isRightPanelExpanded, isBottomPanelExpanded, isGridView, isRagLeftPanelExpanded,
             isRagRightPanelExpanded, isRagBottomPanelExpanded, webviewWindowType)

} // namespace mofan
