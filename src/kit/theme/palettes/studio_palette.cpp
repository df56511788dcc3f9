/*
 * Builds the studio screens' palette from a theme in two passes: a shared fill, then the fill for
 * the theme's mode. The mode is stored in the palette first, because the shared fill reads it
 * there. The shared fill and either mode fill together set every field. The role functions at the
 * end each build a whole palette and return one field of it, so text formats and chips can ask for
 * a colour with nothing but a theme.
 */
#include "kit/theme/palettes/studio_palette.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

namespace mofan {

namespace {

// The studio's hues that serve more than one field.
constexpr QRgb kStudioAccent = 0xFF007AFF;
constexpr QRgb kStudioIndigo = 0xFF5856D6;
constexpr QRgb kStudioGreen = 0xFF30D158;
// The inactive status and a paused studio in both modes, but the warning only in the dark one; the
// light warning is 0xFFFF9500.
constexpr QRgb kStudioDarkOrange = 0xFFFF9F0A;
constexpr QRgb kStudioGrey = 0xFF8E8E93;
constexpr QRgb kStudioEmerald = 0xFF10B981;
constexpr QRgb kStudioGuideBlue = 0xFF2563EB;
constexpr QRgb kStudioLightGround = 0xFFF5F5F7; // also the dark mode's text
constexpr QRgb kStudioDarkRaised = 0xFF2C2C2E;
// Used whole for the dark mode's neutral, and at 0.6 for its secondary text.
constexpr QRgb kStudioLavenderGrey = 0xFFEBEBF5;
constexpr QRgb kStudioSlate = 0xFF1E293B;
constexpr QRgb kStudioMist = 0xFFF1F5F9;

// Needs p.isDark set beforehand: with its default of false, a dark theme would get the light
// opacities for the border, the hover fill and the barrier.
void fillStudioShared(StudioPalette& p, const AppTheme& theme)
{
    // Picked by code unit modulo 14, so the order matters: 'A' is 65, 65 % 14 is 9, which gives
    // 0xFF34495E. A shorter list would still compile and leave invalid colours at the end.
    p.letterAvatar = {QColor(0xFF6F42C1), QColor(0xFFD73A49), QColor(0xFF28A745), QColor(0xFF0366D6),
                      QColor(0xFFF39C12), QColor(0xFFE74C3C), QColor(0xFF3498DB), QColor(0xFF2ECC71),
                      QColor(0xFF9B59B6), QColor(0xFF34495E), QColor(0xFFE67E22), QColor(0xFF95A5A6),
                      QColor(0xFFF1C40F), QColor(0xFF2C3E50)};
    p.accent = QColor(kStudioAccent);
    p.accentDeep = QColor(kStudioIndigo);
    p.onAccent = theme.fixedColors.onFill;
    p.success = QColor(kStudioGreen);
    p.collaboration = QColor(kStudioEmerald);
    p.memberStatus = {theme.status.info, theme.status.success, theme.status.neutral};
    p.shadow = theme.fixedColors.shade;
    p.tertiaryText = QColor(kStudioGrey);
    p.border = withOpacity(theme.fixedColors.ink, p.isDark ? 0.10 : 0.08);
    p.hoverFill = withOpacity(theme.fixedColors.ink, p.isDark ? 0.12 : 0.08);
    p.confirmBarrier = withOpacity(theme.fixedColors.shade, p.isDark ? 0.6 : 0.4);

    p.inactiveStatus = QColor(kStudioDarkOrange);
    p.disableFill = theme.status.warning;

    p.studioStatus = {QColor(0xFF32D74B), QColor(kStudioDarkOrange), QColor(kStudioGrey)};

    p.overviewAccent = QColor(0xFF3B82F6);
    p.membersAccent = QColor(0xFF06B6D4);
    p.settingsAccent = QColor(0xFF8B5CF6);
    p.avatarFrom = QColor(0xFF667EEA);
    p.avatarTo = QColor(0xFF764BA2);
    p.amber = QColor(0xFFF59E0B);
    p.red = QColor(0xFFEF4444);

    p.guideBlue = QColor(kStudioGuideBlue);
}

// Has to set the same fields as fillStudioDark, since a QColor left out of one stays invalid in
// that mode.
void fillStudioLight(StudioPalette& p, const AppTheme& theme)
{
    p.warning = QColor(0xFFFF9500);
    p.neutral = QColor(0xFF86868B);
    p.danger = QColor(0xFFFF3B30);
    p.ground = QColor(kStudioLightGround);
    // Cards, capability cards, the list's ground and a hovered studio card all take the theme's
    // surface, so they coincide in the light mode.
    p.card = theme.colors.surface;
    p.cardRaised = QColor(0xFFF2F2F7);
    p.text = QColor(0xFF1D1D1F);
    p.secondaryText = QColor(0xFF6E6E73);
    p.hintText = QColor(0xFFAEAEB2);
    p.capabilityCard = theme.colors.surface;
    p.fieldFill = QColor(kStudioLightGround);
    p.listGround = theme.colors.surface;
    p.studioCard = QColor(0xFFFCFCFC);
    p.studioCardHover = theme.colors.surface;
    p.completed = QColor(0xFF34C759);
    p.created = QColor(kStudioIndigo);
    p.muted = QColor(0xFF6E6E78);
    p.guideDotIdle = QColor(0xFFC7D2FE);
    // The backdrop's two ends differ in opacity as well as in hue, 0.13 against 0.07; the dark
    // pair keeps 0.8 at both.
    p.guideBackdropFrom = withOpacity(QColor(0xFFE2E8F0), 0.13);
    p.guideBackdropTo = withOpacity(QColor(kStudioMist), 0.07);
    p.guideCardFrom = withOpacity(theme.colors.surface, 0.96);
    p.guideCardTo = withOpacity(QColor(0xFFEFF6FF), 0.94);
    p.guideFrame = QColor(kStudioMist);
    p.guideTitleFrom = QColor(kStudioGuideBlue);
    p.guideTitleTo = QColor(0xFF7C3AED);
}

// Takes only the guide's idle dot from the theme. The other values are literals, so a dark theme
// with its own surface colour does not change the cards set here.
void fillStudioDark(StudioPalette& p, const AppTheme& theme)
{
    p.warning = QColor(kStudioDarkOrange);
    p.neutral = QColor(kStudioLavenderGrey);
    p.danger = QColor(0xFFFF453A);
    p.ground = QColor(0xFF0B0B0F);
    p.card = QColor(0xFF1C1C1E);
    p.cardRaised = QColor(kStudioDarkRaised);
    p.text = QColor(kStudioLightGround);
    p.secondaryText = withOpacity(QColor(kStudioLavenderGrey), 0.6);
    p.hintText = QColor(0xFF76767C);
    p.capabilityCard = QColor(kStudioDarkRaised);
    p.fieldFill = QColor(0xFF242426);
    p.listGround = QColor(kStudioDarkRaised);
    p.studioCard = QColor(0xFF3A3A3C);
    p.studioCardHover = QColor(0xFF48484A);
    p.completed = QColor(kStudioGreen);
    p.created = QColor(0xFF5AC8FA);
    p.muted = QColor(0xFFB0B0B8);
    p.guideDotIdle = withOpacity(theme.fixedColors.ink, 0.25);
    p.guideBackdropFrom = withOpacity(QColor(0xFF0B1120), 0.8);
    p.guideBackdropTo = withOpacity(QColor(0xFF111827), 0.8);
    p.guideCardFrom = withOpacity(QColor(kStudioSlate), 0.96);
    p.guideCardTo = withOpacity(QColor(0xFF0F172A), 0.96);
    p.guideFrame = QColor(kStudioSlate);
    p.guideTitleFrom = QColor(0xFF60A5FA);
    p.guideTitleTo = QColor(0xFFC084FC);
}

} // namespace

StudioPalette StudioPalette::of(const AppTheme& theme)
{
    StudioPalette p;
    p.isDark = theme.isDark();
    fillStudioShared(p, theme);
    if (p.isDark)
        fillStudioDark(p, theme);
    else
        fillStudioLight(p, theme);
    return p;
}

StudioPalette StudioPalette::of(const QWidget* widget)
{
    return of(themeOf(widget));
}

namespace studioRole {

// The field's name serves as both the function's name and the member read, so the two cannot drift
// apart. Each call fills a whole palette for one colour; code that needs several colours does less
// work with a single StudioPalette.
#define MOFAN_STUDIO_ROLE(field)               \
    QColor field(const AppTheme& theme)        \
    {                                          \
        return StudioPalette::of(theme).field; \
    }
MOFAN_STUDIO_ROLE(text)
MOFAN_STUDIO_ROLE(secondaryText)
MOFAN_STUDIO_ROLE(tertiaryText)
MOFAN_STUDIO_ROLE(hintText)
MOFAN_STUDIO_ROLE(accent)
MOFAN_STUDIO_ROLE(onAccent)
MOFAN_STUDIO_ROLE(success)
MOFAN_STUDIO_ROLE(warning)
MOFAN_STUDIO_ROLE(danger)
MOFAN_STUDIO_ROLE(inactiveStatus)
#undef MOFAN_STUDIO_ROLE

} // namespace studioRole

} // namespace mofan
