#include "kit/theme/palettes/capability_palette.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

namespace mofan {

CapabilityPalette CapabilityPalette::of(const AppTheme& theme)
{
    CapabilityPalette p;
    p.accent = QColor(0xFF007AFF);
    p.activeStatus = QColor(0xFF30D158);
    p.inactiveStatus = QColor(0xFFFF9F0A);
    p.disableFill = QColor(0xFFFF9800);
    p.onFill = QColor(0xFFFFFFFF);
    if (theme.isDark()) {
        p.danger = QColor(0xFFFF453A);
        p.notice = QColor(0xFFFF9F0A);
        p.dialogSurface = QColor(0xFF1C1C1E);
        p.cardSurface = QColor(0xFF2C2C2E);
        p.fieldFill = QColor(0xFF242426);
        p.border = QColor(0xFF3A3A3C);
        p.strongText = QColor(0xFFF5F5F7);
        p.secondaryText = QColor(0xFFAEAEB2);
        p.hintText = QColor(0xFF76767C);
        p.shadow = QColor(0, 0, 0, 90);
        return p;
    }
    p.danger = QColor(0xFFFF3B30);
    p.notice = QColor(0xFFFF9500);
    p.dialogSurface = QColor(0xFFFFFFFF);
    p.cardSurface = QColor(0xFFFFFFFF);
    p.fieldFill = QColor(0xFFF5F5F7);
    p.border = QColor(0xFFE5E5EA);
    p.strongText = QColor(0xFF1C1C1E);
    p.secondaryText = QColor(0xFF6E6E73);
    p.hintText = QColor(0xFFAEAEB2);
    p.shadow = QColor(0, 0, 0, 26);
    return p;
}

CapabilityPalette CapabilityPalette::of(const QWidget* widget)
{
    return of(themeOf(widget));
}

} // namespace mofan
