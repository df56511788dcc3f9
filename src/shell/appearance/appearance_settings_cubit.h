#pragma once
// The application-wide appearance: theme mode, locale and the panel flags.
// Every visible change emits a new state and saves the whole settings record
// in the background; changes that only matter at the next start
// (menu offset, menu collapsed) are only saved.
#include <memory>

#include "core/state/cubit.h"
#include "kit/theme/built_in_theme.h"
#include "shell/appearance/appearance_settings.h"
#include "shell/appearance/appearance_settings_state.h"

namespace mofan {

class KeyValueStore;
class Localization;

class AppearanceSettingsCubit : public Cubit<AppearanceSettingsState> {
public:
    // The state from the theme and the settings, then the start locale applied:
    // the device locale when "resetToDefault" was set (the flag is cleared and
    // saved), else the settings' locale.
    static std::shared_ptr<AppearanceSettingsCubit> create(const BuiltInTheme& theme, AppearanceSettings settings,
                                                           std::shared_ptr<KeyValueStore> store,
                                                           Localization& localization);

    // An unsupported locale becomes zh-CN. The language switch happens even
    // when the state already has the locale; only a new locale is saved and
    // emitted.
    void setLocale(const AppLocale& locale);
    void setThemeMode(ThemeMode mode);
    void setMenuOffset(double offset);
    void setMenuCollapsed(bool collapsed);
    void setGridView(bool on);
    void setLeftPanelExpanded(bool expanded);
    void setRightPanelExpanded(bool expanded);
    void setBottomPanelExpanded(bool expanded);
    void setRagLeftPanelExpanded(bool expanded);
    void setRagRightPanelExpanded(bool expanded);
    void setRagBottomPanelExpanded(bool expanded);

    // The record that is saved.
    const AppearanceSettings& settings() const { return settings_; }

    AppearanceSettingsCubit(const BuiltInTheme& theme, AppearanceSettings settings,
                            std::shared_ptr<KeyValueStore> store, Localization& localization);

private:
    void applyStartLocale();
    void save();
    void saveLater();
    // Emits the state with one flag changed and writes the same flag into the settings.
    void setPanelFlag(bool AppearanceSettingsState::*field, Nullable<bool> AppearanceSettings::*setting, bool on);

    AppearanceSettings settings_;
    std::shared_ptr<KeyValueStore> store_;
    Localization& localization_;
};

} // namespace mofan
