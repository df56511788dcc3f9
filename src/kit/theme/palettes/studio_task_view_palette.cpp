/*
 * Picks the task views' colours for one theme and returns them by value. Only onAccent is read
 * from the theme's own colours; the others are literals, either shared by both modes or chosen by
 * the dark flag. The widget overload finds the theme with themeOf and delegates. The result is a
 * snapshot, so a view has to ask again after a theme switch.
 */
#include "kit/theme/palettes/studio_task_view_palette.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

namespace mofan {

StudioTaskViewPalette StudioTaskViewPalette::of(const AppTheme& theme)
{
    const bool dark = theme.isDark();
    StudioTaskViewPalette p;
    p.accent = dark ? QColor(0xFF0A84FF) : QColor(0xFF007AFF);
    p.onAccent = theme.fixedColors.onFill;
    p.progressLow = QColor(0xFFF44336);
    p.progressMiddle = QColor(0xFFFF9800);
    p.progressHigh = QColor(0xFF2196F3);
    p.progressDone = QColor(0xFF4CAF50);
    p.output = QColor(0xFF4CAF50);
    p.modelBadge = QColor(0xFFA97DF4);
    p.advancedModel = QColor(0xFF7C3AED);
    p.standardModel = QColor(0xFF6B7280);
    p.faint = dark ? QColor(0xFF5A6272) : QColor(0xFFC4C8D0);
    p.cardBackground = dark ? QColor(0xFF2A2D33) : QColor(0xFFFFFFFF);
    p.cardHover = dark ? QColor(0xFF31353C) : QColor(0xFFF8F9FB);
    p.cardBorder = dark ? QColor(0xFF3E434C) : QColor(0xFFE5E7EB);
    // fromRgba keeps the alpha byte, which QColor's plain QRgb constructor drops, making the
    // shadow opaque. 0x66 is 102 of 255, about 40 %; 0x1A is 26, about 10 %.
    p.cardShadow = dark ? QColor::fromRgba(0x66000000) : QColor::fromRgba(0x1A000000);
    p.title = dark ? QColor(0xFFF2F3F5) : QColor(0xFF1F2328);
    p.secondaryText = dark ? QColor(0xFFA0A7B4) : QColor(0xFF6B7280);
    p.sectionTitle = dark ? QColor(0xFF8A92A0) : QColor(0xFF8A8F98);
    p.rule = dark ? QColor(0xFF363A42) : QColor(0xFFE8EAED);
    p.neutralFill = dark ? QColor(0xFF3A3D44) : QColor(0xFFF0F1F3);
    p.neutralLabel = dark ? QColor(0xFFFFFFFF) : QColor(0xFF1D1D1F);
    // In the dark mode this equals neutralFill, so only the orange label sets cancel apart there.
    p.cancelFill = dark ? QColor(0xFF3A3D44) : QColor(0xFFFFF3E0);
    p.cancelLabel = QColor(0xFFFF9800);
    p.resumeFill = QColor(0xFF34C759);
    p.danger = QColor(0xFFF44336);
    p.panelBackground = dark ? QColor(0xFF222429) : QColor(0xFFFAFBFC);
    p.inputBackground = dark ? QColor(0xFF2A2D33) : QColor(0xFFFFFFFF);
    return p;
}

StudioTaskViewPalette StudioTaskViewPalette::of(const QWidget* widget)
{
    return of(themeOf(widget));
}

} // namespace mofan
