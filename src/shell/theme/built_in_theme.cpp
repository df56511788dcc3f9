/*
 * Looks up built-in themes by name and falls back to the default one. byName is strict and throws
 * for an unknown name, while loadTheme turns that into the default, so callers holding a stored
 * name need no error handling.
 */
#include "shell/theme/built_in_theme.h"

#include <stdexcept>

namespace mofan {

const QString BuiltInTheme::defaultName = QStringLiteral("Default");

BuiltInTheme BuiltInTheme::defaultTheme()
{
    return BuiltInTheme{true, defaultName, ThemeColorSet::light(), ThemeColorSet::dark()};
}

QList<BuiltInTheme> BuiltInTheme::all()
{
    // byName searches this list, so a theme has to be added here to be found.
    return {defaultTheme()};
}

BuiltInTheme BuiltInTheme::byName(const QString& name)
{
    // The comparison is exact, case included: "default" does not match "Default".
    for (const auto& theme : all())
        if (theme.themeName == name)
            return theme;
    throw std::runtime_error(QStringLiteral("The theme %1 does not exist.").arg(name).toStdString());
}

BuiltInTheme loadTheme(const QString& name)
{
    if (name.isEmpty())
        return BuiltInTheme::defaultTheme();
    try {
        return BuiltInTheme::byName(name);
    } catch (const std::exception&) {
        // Settings written by another build may name a theme we do not ship.
        return BuiltInTheme::defaultTheme();
    }
}

} // namespace mofan
