#pragma once
// A theme shipped with the application: a name and one colour set per mode.
// Exactly one exists, "Default".
#include <QList>
#include <QString>

#include "kit/theme/theme_color_set.h"

namespace mofan {

struct BuiltInTheme {
    bool builtIn = true;
    QString themeName;
    ThemeColorSet lightColors;
    ThemeColorSet darkColors;

    static const QString defaultName; // "Default"
    static BuiltInTheme defaultTheme();
    static QList<BuiltInTheme> all();

    // The built-in theme of that name; throws std::runtime_error
    // "The theme <name> does not exist." when there is none.
    static BuiltInTheme byName(const QString& name);

    bool operator==(const BuiltInTheme&) const = default;
    // Over the name and the colours, so equal themes hash alike.
    std::size_t hashCode() const;
};

// The theme named in the settings: an empty or unknown name gives "Default".
BuiltInTheme loadTheme(const QString& name);

} // namespace mofan
