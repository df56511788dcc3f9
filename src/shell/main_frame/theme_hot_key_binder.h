#pragma once
// Ctrl+Shift+L switches the theme between light and dark (system goes to
// light), system-wide where the desktop grants the key, else while the app has
// the focus. The main frame makes one binder: the key is registered under a
// new identifier when the binder is made and released when it goes (the
// launch also removes every hot key at each run).
#include <QKeySequence>
#include <QString>

#include <memory>

namespace mofan {

class AppearanceSettingsCubit;

// Light becomes dark; dark and system become light (saved under
// "settings.appearance").
void toggleThemeMode(AppearanceSettingsCubit& appearance);

class ThemeHotKeyBinder {
public:
    explicit ThemeHotKeyBinder(std::weak_ptr<AppearanceSettingsCubit> appearance);
    ~ThemeHotKeyBinder();
    ThemeHotKeyBinder(const ThemeHotKeyBinder&) = delete;
    ThemeHotKeyBinder& operator=(const ThemeHotKeyBinder&) = delete;

    static QKeySequence keys();
    const QString& identifier() const { return identifier_; }

private:
    QString identifier_;
};

} // namespace mofan
