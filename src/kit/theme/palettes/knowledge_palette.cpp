/*
 * Fills a palette in which the accent hues and console colours are the same in both modes, while
 * texts, surfaces and outlines are chosen by mode. The page ground comes from the theme's colour
 * scheme, and the mode itself is stored in the palette for its readers. A separate helper fades a
 * colour further without losing the translucency it already has.
 */
#include "kit/theme/palettes/knowledge_palette.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

namespace mofan {

KnowledgePalette KnowledgePalette::of(const AppTheme& theme)
{
    KnowledgePalette p;
    p.dark = theme.isDark();
    p.pageGround = theme.colorScheme().surface;
    p.violet = QColor(0xFF8B5CF6);
    p.purple = QColor(0xFF7C3AED);
    p.green = QColor(0xFF10B981);
    p.emerald = QColor(0xFF059669);
    p.blue = QColor(0xFF3B82F6);
    p.indigo = QColor(0xFF6366F1);
    p.pink = QColor(0xFFEC4899);
    p.amber = QColor(0xFFF59E0B);
    p.orange = QColor(0xFFFF9500);
    p.red = QColor(0xFFEF4444);
    p.crimson = QColor(0xFFDC2626);
    p.cyan = QColor(0xFF06B6D4);
    p.sky = QColor(0xFF0EA5E9);
    p.grey = QColor(0xFF6B7280);
    p.console = QColor(0xFF1E1E1E);
    p.consoleText = QColor(0xFFFFFFFF);
    p.onAccent = QColor(0xFFFFFFFF);
    if (p.dark) {
        p.primaryText = QColor(0xFFFFFFFF);
        p.secondaryText = QColor(0xFFAEAEB2);
        p.cardSurface = QColor(0xFF2C2C2E);
        p.neutralFill = QColor(0xFF3A3A3C);
        p.neutralOutline = QColor(0xFF49454F);
        p.dialogSurface = QColor(0xFF48484A);
        // Panel and outline repeat the values of neutralFill and neutralOutline in both modes, yet
        // are separate fields, so each pair has to be edited together to stay matched.
        p.panel = QColor(0xFF3A3A3C);
        p.outline = QColor(0xFF49454F);
        p.synthesisSurface = QColor(0xFF2C2C2E);
        p.inlineCode = QColor(0xFF0A84FF);
        p.quoteBorder = QColor(0xFF938F99);
        // fromRgba keeps the alpha byte, which the plain QColor constructor would drop, leaving
        // the panel opaque. 0x99 is 153 of 255, or 60%, and 0xCC below is 80%.
        p.briefPanel = QColor::fromRgba(0x993A3A3C);
        p.briefTopicPanel = QColor::fromRgba(0xCC2C2C2E);
    } else {
        p.primaryText = QColor(0xFF1C1C1E);
        p.secondaryText = QColor(0xFF64748B);
        p.cardSurface = QColor(0xFFFFFFFF);
        p.neutralFill = QColor(0xFFFCFCFC);
        p.neutralOutline = QColor(0xFFCAC4D0);
        p.dialogSurface = QColor(0xFFFFFFFF);
        p.panel = QColor(0xFFFCFCFC);
        p.outline = QColor(0xFFCAC4D0);
        p.synthesisSurface = QColor(0xFFFFFFFF);
        p.inlineCode = QColor(0xFF007AFF);
        p.quoteBorder = QColor(0xFF79747E);
        // Here the alphas are 0xB3, about 70%, and 0x80, about 50%, so the ground behind shows
        // through both panels.
        p.briefPanel = QColor::fromRgba(0xB3FFFFFF);
        p.briefTopicPanel = QColor::fromRgba(0x80FFFFFF);
    }
    return p;
}

KnowledgePalette KnowledgePalette::of(const QWidget* widget)
{
    return of(themeOf(widget));
}

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(static_cast<float>(colour.alphaF() * alpha));
    return colour;
}

} // namespace mofan
