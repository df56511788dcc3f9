/*
 * Turns the persisted record into the state a cubit starts with, replacing nulls by concrete
 * values and the stored enumerations by those the interface uses.
 */
#include "shell/appearance/appearance_settings_state.h"

namespace mofan {

AppearanceSettingsState AppearanceSettingsState::fromSettings(const BuiltInTheme& theme,
                                                              const AppearanceSettings& settings)
{
    // The date and time members are not assigned below, so they keep the initialisers of the
    // struct.
    AppearanceSettingsState s;
    s.appTheme = theme;
    // The fallbacks here and below equal the member initialisers of AppearanceSettings, so a null
    // and a fresh record give the same state; change both together. For example, a null isGridView
    // gives false, a null isLeftPanelExpanded true.
    s.themeMode = toThemeMode(settings.themeMode.valueOr(ThemeModeEntity::System));
    s.font = settings.font;
    s.monospaceFont = settings.monospaceFont;
    s.layoutDirection = toLayoutDirection(settings.layoutDirection);
    s.textDirection = toTextDirection(settings.textDirection);
    s.locale = settings.locale;
    s.isMenuCollapsed = settings.isMenuCollapsed.valueOr(false);
    s.menuOffset = settings.menuOffset.valueOr(0.0);
    s.isLeftPanelExpanded = settings.isLeftPanelExpanded.valueOr(true);
    s.isRightPanelExpanded = settings.isRightPanelExpanded.valueOr(true);
    s.isBottomPanelExpanded = settings.isBottomPanelExpanded.valueOr(true);
    s.isGridView = settings.isGridView.valueOr(false);
    s.isRagLeftPanelExpanded = settings.isRagLeftPanelExpanded.valueOr(true);
    s.isRagRightPanelExpanded = settings.isRagRightPanelExpanded.valueOr(true);
    s.isRagBottomPanelExpanded = settings.isRagBottomPanelExpanded.valueOr(true);
    s.webviewWindowType = settings.webviewWindowType;
    return s;
}

} // namespace mofan
