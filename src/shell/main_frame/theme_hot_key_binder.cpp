/*
 * Ties a hot key to the theme switch for the lifetime of one object: the constructor registers a
 * callback with the shared hot key service, and the destructor releases it by the same identifier.
 * The callback holds only a weak pointer, so a press after the cubit is destroyed or closed does
 * nothing.
 */
#include "shell/main_frame/theme_hot_key_binder.h"

#include "platform/hotkeys/hot_key_service.h"
#include "shell/appearance/appearance_settings_cubit.h"

#include <QUuid>

namespace mofan {

void toggleThemeMode(AppearanceSettingsCubit& appearance)
{
    appearance.setThemeMode(appearance.state().themeMode == ThemeMode::light ? ThemeMode::dark : ThemeMode::light);
}

QKeySequence ThemeHotKeyBinder::keys()
{
    return QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_L));
}

ThemeHotKeyBinder::ThemeHotKeyBinder(std::weak_ptr<AppearanceSettingsCubit> appearance)
    : identifier_(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    HotKeyService::instance().registerHotKey(identifier_, keys(), [appearance] {
        if (auto cubit = appearance.lock(); cubit && !cubit->isClosed())
            toggleThemeMode(*cubit);
    });
}

ThemeHotKeyBinder::~ThemeHotKeyBinder()
{
    HotKeyService::instance().unregisterHotKey(identifier_);
}

} // namespace mofan
