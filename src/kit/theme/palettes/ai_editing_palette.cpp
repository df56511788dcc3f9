/*
 * Fills one palette in three steps: icon hues shared by both modes, badge gradients chosen by
 * mode, then the image block's colours, again without a branch. The order matters because the
 * light gradients reuse icon hues set in the first step. The widget overload looks up the theme
 * and hands it to the theme overload.
 */
#include "kit/theme/palettes/ai_editing_palette.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

namespace mofan {

AiEditingPalette AiEditingPalette::of(const AppTheme& theme)
{
    const ThemeColorSet& set = theme.colors;
    AiEditingPalette p;
    p.writingIcon = set.main2;
    p.editingIcon = QColor(0xFF7C4DFF);
    p.styleIcon = QColor(0xFFFF7A45);
    p.redBookIcon = QColor(0xFFFF2442);
    p.summaryIcon = QColor(0xFF13C2A3);
    p.officeIcon = QColor(0xFFFAAD14);
    p.creativeIcon = QColor(0xFFEB2F96);
    p.plainIcon = QColor(0xFF828282);
    if (theme.isDark()) {
        p.writingBadge = {QColor(0xFF2B7FD4), QColor(0xFF0AA5C2)};
        p.editingBadge = {QColor(0xFF6F5AB8), QColor(0xFF5530D6)};
        p.styleBadge = {QColor(0xFFC9773F), QColor(0xFFD4542A)};
        p.redBookBadge = {QColor(0xFFCC4A5A), QColor(0xFFD11A35)};
        p.summaryBadge = {QColor(0xFF2BA35C), QColor(0xFF0E8F79)};
        p.officeBadge = {QColor(0xFFC9A23F), QColor(0xFFC7870C)};
        p.creativeBadge = {QColor(0xFFC46A7C), QColor(0xFFB8247A)};
        p.plainBadge = {set.hint, QColor(0xFF3E4656)};
    } else {
        // Six of the light gradients end in their group's icon hue, so the icons must be assigned
        // before this point. Changing styleIcon, for example, also moves the end of the light
        // styleBadge, while the dark one keeps its own literal.
        p.writingBadge = {QColor(0xFF4FACFE), QColor(0xFF00F2FE)};
        p.editingBadge = {QColor(0xFFA18CD1), p.editingIcon};
        p.styleBadge = {QColor(0xFFFFB88C), p.styleIcon};
        p.redBookBadge = {QColor(0xFFFF7A8A), p.redBookIcon};
        p.summaryBadge = {QColor(0xFF43E97B), p.summaryIcon};
        p.officeBadge = {QColor(0xFFFFD76A), p.officeIcon};
        p.creativeBadge = {QColor(0xFFFF9A9E), p.creativeIcon};
        p.plainBadge = {set.shader4, set.shader3};
    }

    // Title and main-image mode follow the theme's fixed and status colours; the other values here
    // are literals that a theme change does not touch.
    p.imageTitle = {theme.fixedColors.aiBadgeStart, theme.fixedColors.aiBadgeEnd};
    p.volcEngineBadge = {QColor(0xFFFF9500), QColor(0xFFFF5E3A)};
    p.stepfunAccent = QColor(0xFF6C5CE7);
    p.volcEngineAccent = QColor(0xFFE17055);
    p.mainImageMode = theme.status.success;
    p.perParagraphMode = QColor(0xFF64B5F6);
    p.customCountMode = QColor(0xFFBA68C8);
    return p;
}

AiEditingPalette AiEditingPalette::of(const QWidget* widget)
{
    return of(themeOf(widget));
}

} // namespace mofan
