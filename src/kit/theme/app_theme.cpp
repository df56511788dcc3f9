/*
 * Assembles the complete theme of one mode from a built-in theme's colour set, and translates that
 * set into a Qt palette or a colour scheme on request. The build picks the light or dark set
 * first, then derives the text styles, application colours and icon colour from it, while the
 * status and fixed colours depend on the brightness alone. The default themes are built once and
 * shared by reference; the palette and the scheme are computed anew at each call.
 */
#include "kit/theme/app_theme.h"

#include "kit/theme/color_scheme.h"
#include "kit/theme/type_steps.h"

namespace mofan {

namespace {

TextTheme buildTextTheme(const QColor& color)
{
    TextTheme t;
    // The display roles pass a fourth argument; the other roles leave it at buildTextStyle's
    // default.
    t.displayLarge = buildTextStyle(color, typeStep::kDisplay, 600, 42);
    t.displayMedium = buildTextStyle(color, typeStep::kHeadline, 600, 34);
    t.displaySmall = buildTextStyle(color, typeStep::kHeadlineSmall, 600, 28);
    t.titleLarge = buildTextStyle(color, typeStep::kTitle, 600);
    t.titleMedium = buildTextStyle(color, typeStep::kSubtitle, 600);
    t.titleSmall = buildTextStyle(color, typeStep::kBody, 600);
    t.bodyLarge = buildTextStyle(color, typeStep::kBody, 500);
    t.bodyMedium = buildTextStyle(color, typeStep::kCaption, 500);
    t.bodySmall = buildTextStyle(color, typeStep::kCaptionSmall, 500);
    // The labels repeat the three body sizes at weight 600 instead of 500, so the two families
    // differ in weight alone.
    t.labelLarge = buildTextStyle(color, typeStep::kBody, 600);
    t.labelMedium = buildTextStyle(color, typeStep::kCaption, 600);
    t.labelSmall = buildTextStyle(color, typeStep::kCaptionSmall, 600);
    return t;
}

} // namespace

AppTheme AppTheme::build(const BuiltInTheme& theme, Brightness brightness)
{
    AppTheme t;
    t.brightness = brightness;
    t.colors = brightness == Brightness::dark ? theme.darkColors : theme.lightColors;
    // The colour set has to be chosen before this point, because the text styles, appColors and
    // iconColor are all read from t.colors.
    t.textTheme = buildTextTheme(t.colors.text);
    t.appColors = AppThemeColors::fromColorSet(t.colors);
    t.status = StatusColors::forBrightness(brightness);
    t.fixedColors = FixedColors::forBrightness(brightness);
    t.iconColor = t.colors.icon;
    return t;
}

const AppTheme& AppTheme::defaultLight()
{
    static const AppTheme theme = build(BuiltInTheme::defaultTheme(), Brightness::light);
    return theme;
}

const AppTheme& AppTheme::defaultOf(Brightness brightness)
{
    if (brightness == Brightness::light)
        return defaultLight();
    // Built on the first request for dark and kept until the program ends, so a caller may hold on
    // to the reference.
    static const AppTheme theme = build(BuiltInTheme::defaultTheme(), Brightness::dark);
    return theme;
}

ColorScheme AppTheme::colorScheme() const
{
    return ColorScheme::fromColorSet(colors, brightness);
}

QPalette AppTheme::palette() const
{
    const auto& c = colors;
    QPalette p;
    // QPalette stores its colours per group, so each role is written to all three; an inactive
    // window then looks the same as the active one.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, c.surface);
        p.setColor(group, QPalette::WindowText, c.text);
        p.setColor(group, QPalette::Base, c.input);
        p.setColor(group, QPalette::AlternateBase, c.selector);
        p.setColor(group, QPalette::Text, c.text);
        p.setColor(group, QPalette::Button, c.surface);
        p.setColor(group, QPalette::ButtonText, c.text);
        p.setColor(group, QPalette::BrightText, c.red);
        p.setColor(group, QPalette::Highlight, c.main1);
        p.setColor(group, QPalette::HighlightedText, c.onPrimary);
        p.setColor(group, QPalette::Link, c.main2);
        p.setColor(group, QPalette::LinkVisited, c.main2);
        p.setColor(group, QPalette::PlaceholderText, c.hint);
        p.setColor(group, QPalette::ToolTipBase, c.toolbarColor);
        p.setColor(group, QPalette::ToolTipText, Qt::white);
        p.setColor(group, QPalette::Light, c.hoverBG1);
        p.setColor(group, QPalette::Midlight, c.hoverBG3);
        p.setColor(group, QPalette::Mid, c.divider);
        p.setColor(group, QPalette::Dark, c.shader4);
        p.setColor(group, QPalette::Shadow, c.shadow);
    }
    // These must come after the loop, which has just given the disabled group the normal text
    // colour; moved above it, they would be overwritten and disabled text would look enabled.
    p.setColor(QPalette::Disabled, QPalette::WindowText, c.shader4);
    p.setColor(QPalette::Disabled, QPalette::Text, c.shader4);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, c.shader4);
    return p;
}

} // namespace mofan
