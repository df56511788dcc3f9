#include "kit/theme/theme_colors_of.h"

#include <QWidget>

#include <typeinfo>
#include <unordered_map>

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_host.h"
#include "kit/theme/themed_frame.h"

namespace mofan {

const AppTheme& themeOf(const QWidget* widget)
{
    // Whether a widget class hosts a theme, kept per class: widgets ask at
    // every paint and measure, walking up through dozens of parents, and a
    // cast to the side base at each one was a large part of building a page.
    // Keyed by the type's record, not its name, whose hashing costs what the
    // cast did (a record that comes twice takes two entries). GUI thread only.
    static std::unordered_map<const std::type_info*, bool> hosting;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        auto [known, added] = hosting.try_emplace(&typeid(*w), false);
        if (added)
            known->second = dynamic_cast<const ThemeHost*>(w) != nullptr;
        if (known->second)
            return dynamic_cast<const ThemeHost*>(w)->hostedTheme();
    }
    if (auto main = ThemedFrame::applicationHost())
        return main->hostedTheme();
    return AppTheme::defaultLight();
}

const AppThemeColors& themeColorsOf(const QWidget* widget)
{
    return themeOf(widget).appColors;
}

} // namespace mofan
