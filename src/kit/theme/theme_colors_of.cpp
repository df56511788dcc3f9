#include "kit/theme/theme_colors_of.h"

#include <QWidget>

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_host.h"
#include "kit/theme/themed_frame.h"

namespace mofan {

const AppTheme& themeOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto host = dynamic_cast<const ThemeHost*>(w))
            return host->hostedTheme();
    if (auto main = ThemedFrame::applicationHost())
        return main->hostedTheme();
    return AppTheme::defaultLight();
}

const AppThemeColors& themeColorsOf(const QWidget* widget)
{
    return themeOf(widget).appColors;
}

} // namespace mofan
