/*
 * Keeps the appearance in two forms: the emitted state and settings_, the record that goes to
 * storage. A setter changes the record, saves it whole and, where the change is visible, emits a
 * copy of the state with one member replaced. The start locale is applied by create, not by the
 * constructor, so a cubit built directly has not yet switched the language. Panel flags share one
 * path that puts the save off to a later turn of the event loop, while the other setters save at
 * once.
 */
#include "shell/appearance/appearance_settings_cubit.h"

#include <QTimer>

#include "core/logging/log.h"
#include "kit/i18n/localization.h"
#include "shell/appearance/appearance_settings_store.h"

namespace mofan {

// The base class is initialised before settings_, so fromSettings reads the argument while it is
// still whole; only then is it moved from.
AppearanceSettingsCubit::AppearanceSettingsCubit(const BuiltInTheme& theme, AppearanceSettings settings,
                                                 std::shared_ptr<KeyValueStore> store, Localization& localization)
    : Cubit(AppearanceSettingsState::fromSettings(theme, settings)),
      settings_(std::move(settings)),
      store_(std::move(store)),
      localization_(localization)
{
}

std::shared_ptr<AppearanceSettingsCubit> AppearanceSettingsCubit::create(const BuiltInTheme& theme,
                                                                         AppearanceSettings settings,
                                                                         std::shared_ptr<KeyValueStore> store,
                                                                         Localization& localization)
{
    auto cubit = std::make_shared<AppearanceSettingsCubit>(theme, std::move(settings), std::move(store), localization);
    cubit->applyStartLocale();
    return cubit;
}

void AppearanceSettingsCubit::applyStartLocale()
{
    if (settings_.resetToDefault) {
        // Cleared and saved here because setLocale returns without saving when the state already
        // has the locale; the stored flag would then stay true and the reset would run again at
        // the next start.
        settings_.resetToDefault = false;
        save();
        setLocale(AppLocale::system());
    } else {
        setLocale(state().locale);
    }
}

void AppearanceSettingsCubit::setLocale(const AppLocale& requested)
{
    const AppLocale locale = requested.isSupported() ? requested : AppLocale::fallback();
    try {
        // Comes before the comparison below: at start applyStartLocale passes the state's own
        // locale, so checking first would skip the language switch.
        localization_.setLocale(locale);
    } catch (const std::exception& e) {
        // A failed switch is only logged; the record and the state still take the new locale.
        logWarning(QStringLiteral("Catch error in setLocale: ") + QString::fromUtf8(e.what()) + QStringLiteral("}"));
    }
    if (state().locale == locale)
        return;
    settings_.locale = AppLocale{locale.languageCode, locale.countryCode};
    save();
    auto next = state();
    next.locale = locale;
    emit(std::move(next));
}

void AppearanceSettingsCubit::setThemeMode(ThemeMode mode)
{
    settings_.themeMode = toThemeModeEntity(mode);
    save();
    auto next = state();
    next.themeMode = mode;
    emit(std::move(next));
}

void AppearanceSettingsCubit::setMenuOffset(double offset)
{
    // No state is emitted, so state().menuOffset keeps its start value and the current offset is
    // found in settings().
    settings_.menuOffset = offset;
    save();
}

void AppearanceSettingsCubit::setMenuCollapsed(bool collapsed)
{
    settings_.isMenuCollapsed = collapsed;
    save();
}

// The two member pointers must name the same flag in the state and in the record. All flags share
// one type in each struct, so the compiler accepts a mismatched pair.
void AppearanceSettingsCubit::setPanelFlag(bool AppearanceSettingsState::*field,
                                           Nullable<bool> AppearanceSettings::*setting, bool on)
{
    auto next = state();
    next.*field = on;
    emit(std::move(next));
    settings_.*setting = on;
    saveLater();
}

void AppearanceSettingsCubit::setGridView(bool on)
{
    setPanelFlag(&AppearanceSettingsState::isGridView, &AppearanceSettings::isGridView, on);
}

void AppearanceSettingsCubit::setLeftPanelExpanded(bool expanded)
{
    setPanelFlag(&AppearanceSettingsState::isLeftPanelExpanded, &AppearanceSettings::isLeftPanelExpanded, expanded);
}

void AppearanceSettingsCubit::setRightPanelExpanded(bool expanded)
{
    setPanelFlag(&AppearanceSettingsState::isRightPanelExpanded, &AppearanceSettings::isRightPanelExpanded, expanded);
}

void AppearanceSettingsCubit::setBottomPanelExpanded(bool expanded)
{
    setPanelFlag(&AppearanceSettingsState::isBottomPanelExpanded, &AppearanceSettings::isBottomPanelExpanded,
                 expanded);
}

void AppearanceSettingsCubit::setRagLeftPanelExpanded(bool expanded)
{
    setPanelFlag(&AppearanceSettingsState::isRagLeftPanelExpanded, &AppearanceSettings::isRagLeftPanelExpanded,
                 expanded);
}

void AppearanceSettingsCubit::setRagRightPanelExpanded(bool expanded)
{
    setPanelFlag(&AppearanceSettingsState::isRagRightPanelExpanded, &AppearanceSettings::isRagRightPanelExpanded,
                 expanded);
}

void AppearanceSettingsCubit::setRagBottomPanelExpanded(bool expanded)
{
    setPanelFlag(&AppearanceSettingsState::isRagBottomPanelExpanded, &AppearanceSettings::isRagBottomPanelExpanded,
                 expanded);
}

void AppearanceSettingsCubit::save()
{
    // Without a store, changes live in memory only.
    if (store_)
        saveAppearanceSettings(store_, settings_); // the result is of no use to the caller
}

void AppearanceSettingsCubit::saveLater()
{
    // The shared owner is needed just to make the weak pointer; where keepAlive gives none, the
    // save runs at once.
    auto owner = std::static_pointer_cast<AppearanceSettingsCubit>(keepAlive());
    if (!owner) {
        save();
        return;
    }
    std::weak_ptr<AppearanceSettingsCubit> weak = owner;
    // The record is read when the timer fires, so two flags changed in one turn queue two saves
    // that both write the final values. The weak pointer keeps a waiting save from prolonging the
    // cubit's life.
    QTimer::singleShot(0, [weak] {
        if (auto self = weak.lock())
            self->save();
    });
}

} // namespace mofan
