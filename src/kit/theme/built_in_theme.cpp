/*
 * Provides the built-in themes, finds them by name and hashes them. A strict lookup throws on an
 * unknown name, while loadTheme wraps it and falls back to the default, so a stored setting cannot
 * stop the theme from loading.
 */
#include "kit/theme/built_in_theme.h"

#include <stdexcept>

namespace mofan {

const QString BuiltInTheme::defaultName = QStringLiteral("Default");

BuiltInTheme BuiltInTheme::defaultTheme()
{
    return BuiltInTheme{true, defaultName, ThemeColorSet::light(), ThemeColorSet::dark()};
}

QList<BuiltInTheme> BuiltInTheme::all()
{
    return {defaultTheme()};
}

BuiltInTheme BuiltInTheme::byName(const QString& name)
{
    for (const auto& theme : all())
        if (theme.themeName == name)
            return theme;
    throw std::runtime_error(QStringLiteral("The theme %1 does not exist.").arg(name).toStdString());
}

std::size_t BuiltInTheme::hashCode() const
{
    std::size_t h = qHash(themeName) ^ (builtIn ? 1u : 0u);
    // Light is mixed in before dark, and each step multiplies the running hash before the XOR, so
    // swapping two different colours normally changes the result.
    for (const auto* set : {&lightColors, &darkColors}) {
#define MOFAN_HASH(key, light, dark) h = h * 1000003u ^ set->key.rgba();
        MOFAN_THEME_COLOR_KEYS(MOFAN_HASH)
#undef MOFAN_HASH
    }
    return h;
}

BuiltInTheme loadTheme(const QString& name)
{
    // An empty name goes straight to the default without the cost of a thrown exception.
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
