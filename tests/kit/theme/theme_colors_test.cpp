/*
 * Checks theme colours from the named set of each mode, through the themes and text styles built
 * from it, to the colour a widget reads. A `ThemeColorSet` feeds `AppTheme::build`, whose result a
 * host carries. `themeColorsOf` looks for a host above the widget, then for the application host,
 * and falls back to the light set. The application host is shared by the whole process, so a test
 * that sets one must leave none behind for the next.
 */
#include <gtest/gtest.h>

#include <QEvent>
#include <QWidget>
#include <memory>

#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/theme_host.h"
#include "kit/theme/themed_frame.h"

using namespace mofan;

// Pins the number of keys and both ends of their order, then which colours the modes share.
// Adding, removing or moving a key means updating the count and the positions in `shared`.
TEST(ThemeColorSet, HoldsTheNamedColoursOfBothModes)
{
    const auto light = ThemeColorSet::light();
    const auto dark = ThemeColorSet::dark();
    const auto keys = ThemeColorSet::keys();
    ASSERT_EQ(keys.size(), 49);
    EXPECT_EQ(keys.first(), "surface");
    EXPECT_EQ(keys.last(), "secondNavColor");
    // Keys 4, 6, 12, 14, 15, 17, 27, 28 and 37 are the same in both modes, no other.
    const QList<int> shared = {4, 6, 12, 14, 15, 17, 27, 28, 37};
    // `shared` counts from one and the loop from zero, hence `i + 1`: `keys[3]` is key 4.
    // Comparing two booleans checks both directions, so a shared key that differs fails, and so
    // does one of the other 40 that matches.
    const Json lj = light.toJson(), dj = dark.toJson();
    for (int i = 0; i < keys.size(); ++i) {
        const auto key = keys[i].toStdString();
        EXPECT_EQ(lj[key] == dj[key], shared.contains(i + 1)) << key;
    }
}

// The text is alpha, red, green, blue as one hex number, so `0x26000000` is black at alpha 38 of
// 255. With alpha zero the leading digits vanish: `0x0012ab00` is written as `0x12ab00`.
TEST(ThemeColorSet, JsonWritesLowerCaseHexWithoutLeadingZeros)
{
    const Json j = ThemeColorSet::light().toJson();
    ASSERT_EQ(j.size(), 49u);
    EXPECT_EQ(j.begin().key(), "surface");
    EXPECT_EQ(j["surface"], "0xffffffff");
    EXPECT_EQ(j["shadow"], "0x26000000");
    EXPECT_EQ(j["main1"], "0xff0fdaf6");
    EXPECT_EQ(colorToJsonText(QColor::fromRgba(0x00000000)), "0x0");
    EXPECT_EQ(colorToJsonText(QColor::fromRgba(0x0012ab00)), "0x12ab00");
    // Iteration must follow the order of `keys()`, so the JSON type has to keep insertion order. A
    // map sorted by name would put `secondNavColor`, the last key, ahead of `surface`, the first.
    int i = 0;
    const auto keys = ThemeColorSet::keys();
    for (auto it = j.begin(); it != j.end(); ++it, ++i)
        EXPECT_EQ(QString::fromStdString(it.key()), keys[i]);
}

// `loadTheme` turns a name it doesn't know into the default theme, and "Dark" counts as unknown
// because the mode is not part of a theme's name.
TEST(BuiltInTheme, UnknownOrEmptyNamesGiveTheDefaultTheme)
{
    for (const char* name : {"", "Default", "Dark", "default", "Light"}) {
        const auto theme = loadTheme(QString::fromUtf8(name));
        EXPECT_EQ(theme.themeName, "Default") << name;
        EXPECT_TRUE(theme.builtIn);
        EXPECT_EQ(theme.lightColors, ThemeColorSet::light());
        EXPECT_EQ(theme.darkColors, ThemeColorSet::dark());
    }
    // `BuiltInTheme::byName` is the strict lookup: the same name that falls back above throws
    // here, with the name in the message.
    try {
        BuiltInTheme::byName("Dark");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The theme Dark does not exist.");
    }
}

TEST(AppThemeColors, TakesItsFieldsFromTheModesColourSet)
{
    for (auto brightness : {Brightness::light, Brightness::dark}) {
        const auto theme = AppTheme::build(BuiltInTheme::defaultTheme(), brightness);
        const auto& set = theme.colors;
        const auto& c = theme.appColors;
        EXPECT_EQ(c.yellow, set.yellow);
        EXPECT_EQ(c.tint9, set.tint9);
        EXPECT_EQ(c.text, set.text);
        EXPECT_EQ(c.primary, set.primary);
        // Not each field shares its name with its source: this one comes from `hoverBG3`, and both
        // caption styles take `shader3`.
        EXPECT_EQ(c.defaultOptionColor, set.hoverBG3);
        EXPECT_EQ(c.secondNavColor, set.secondNavColor);
        EXPECT_EQ(c.captionStyle, buildTextStyle(set.shader3, 12, 500));
        EXPECT_EQ(c.smallCaptionStyle, buildTextStyle(set.shader3, 11, 500));
        EXPECT_EQ(c.hintCaptionStyle, buildTextStyle(set.hint, 11, 400));
        EXPECT_EQ(theme.textTheme.displayLarge.lineHeight, 42);
        EXPECT_EQ(theme.textTheme.labelSmall.fontWeight, 600);
        EXPECT_EQ(theme.textTheme.bodyMedium.color, set.text);
        EXPECT_EQ(theme.iconColor, set.icon);
        // The scheme has a mapping of its own. Its `primary` is `main1`, while `appColors.primary`
        // above is the set's `primary`, so the two must not be merged by name.
        const auto scheme = theme.colorScheme();
        EXPECT_EQ(scheme.primary, set.main1);
        EXPECT_EQ(scheme.onPrimaryContainer, QColor(Qt::white));
        EXPECT_EQ(scheme.onSurface, set.hoverFG);
        EXPECT_EQ(scheme.error, set.red);
    }
}

// Letter spacing follows the font size at 0.005 of it: 12 gives 0.06 and 20 gives 0.1. Line height
// stays unset unless it is passed.
TEST(TextStyle, DefaultsAndLetterSpacing)
{
    const auto s = buildTextStyle(Qt::red);
    EXPECT_EQ(s.fontSize, 12);
    EXPECT_EQ(s.fontWeight, 500);
    EXPECT_DOUBLE_EQ(s.letterSpacing, 0.06);
    EXPECT_FALSE(s.lineHeight);
    const QFont f = buildTextStyle(Qt::red, 20, 600, 28).font();
    EXPECT_EQ(f.pixelSize(), 20);
    EXPECT_EQ(f.weight(), QFont::DemiBold);
    // 0.1 is 6.4 sixty-fourths, so the font gives back about 0.094, within the one step allowed
    // here.
    EXPECT_NEAR(f.letterSpacing(), 0.1, 1.0 / 64); // Qt keeps 26.6 fixed point
}

TEST(AppThemeColors, HalfWayMixesColoursButTakesTheTargetsNavColourAndStyles)
{
    const auto light = AppThemeColors::fromColorSet(ThemeColorSet::light());
    const auto dark = AppThemeColors::fromColorSet(ThemeColorSet::dark());
    // Each channel is mixed separately, alpha included, and a half is rounded down. Alpha (255 +
    // 77) / 2 is 166 (A6), red (232 + 147) / 2 is 189.5 and becomes 189 (BD), green (224 + 39) / 2
    // is 131.5 and becomes 131 (83). `qRgba` takes alpha last.
    const auto mid = light.lerp(&dark, 0.5);
    // tint1: #FFE8E0FF -> #4D9327FF
    EXPECT_EQ(mid.tint1.rgba(), qRgba(0xBD, 0x83, 0xFF, 0xA6));
    EXPECT_NE(mid.yellow, light.yellow);
    EXPECT_NE(mid.yellow, dark.yellow);
    EXPECT_EQ(mid.secondNavColor, dark.secondNavColor);
    EXPECT_EQ(mid.captionStyle, dark.captionStyle);
    EXPECT_EQ(mid.hintCaptionStyle, dark.hintCaptionStyle);
    EXPECT_EQ(light.lerp(&dark, 0.0).tint1, light.tint1);
    EXPECT_EQ(light.lerp(&dark, 1.0).tint1, dark.tint1);
    // Without a target there is nothing to mix, and the colours come back unchanged.
    EXPECT_EQ(light.lerp(nullptr, 0.5), light);
}

TEST(ThemeColorsOf, ReadsTheNearestHostAboveTheWidget)
{
    const auto dark = AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark);
    ThemedFrame host;
    host.setAppTheme(dark);
    auto* inner = new QWidget(&host);
    auto* leaf = new QWidget(inner);
    EXPECT_EQ(themeColorsOf(leaf).surface, dark.colors.surface);
    // Palette propagates, so plain Qt widgets follow as well.
    EXPECT_EQ(leaf->palette().color(QPalette::Window), dark.colors.surface);

    // Has no host above it, so it shows the fallbacks in turn: light colours, then those of
    // whichever frame is the application host.
    QWidget orphan;
    EXPECT_EQ(themeColorsOf(&orphan).surface, ThemeColorSet::light().surface);
    host.setApplicationHost(true);
    EXPECT_EQ(themeColorsOf(&orphan).surface, dark.colors.surface);
    {
        // Takes the role over from `host`. When it is destroyed the role is empty and does not
        // return to `host`, which is why the orphan reads light again below.
        ThemedFrame other;
        other.setApplicationHost(true);
        EXPECT_EQ(themeColorsOf(&orphan).surface, ThemeColorSet::light().surface);
    }
    EXPECT_EQ(themeColorsOf(&orphan).surface, ThemeColorSet::light().surface);
    EXPECT_EQ(themeColorsOf(nullptr).surface, ThemeColorSet::light().surface);
}

// A host that adds no meta-object of its own: to Qt it is a plain QWidget.
class PlainHost : public QWidget, public ThemeHost {
public:
    explicit PlainHost(AppTheme theme) : theme_(std::move(theme)) {}
    const AppTheme& hostedTheme() const override { return theme_; }

private:
    AppTheme theme_;
};

// A frame's subclass without a meta-object of its own.
class PlainFrame : public ThemedFrame {};

// Without `Q_OBJECT`, a `PlainHost` reports the meta-object of `QWidget`, and a `PlainFrame` that
// of `ThemedFrame`. An answer remembered per meta-object in the first round would make plain
// widgets look like hosts, or hosts like plain widgets, in the second.
TEST(ThemeColorsOf, KnowsAHostByItsClassNotByItsMetaObject)
{
    const auto dark = AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark);
    for (int round = 0; round < 2; ++round) {
        // Asked before and after the classes met a host: plain widgets stay plain.
        QWidget plain;
        auto* plainChild = new QWidget(&plain);
        EXPECT_EQ(themeColorsOf(plainChild).surface, ThemeColorSet::light().surface);

        PlainHost host(dark);
        auto* leaf = new QWidget(new QWidget(&host));
        EXPECT_EQ(themeColorsOf(leaf).surface, dark.colors.surface);

        PlainFrame frame;
        frame.setAppTheme(dark);
        EXPECT_EQ(themeColorsOf(new QWidget(&frame)).surface, dark.colors.surface);
    }
}

TEST(ThemedFrame, TheApplicationHostsSwitchReachesTheWindowsOverlays)
{
    // A dialog shown over the page is a child of the window, beside the frame.
    struct Overlay : QWidget {
        using QWidget::QWidget;
        // Stays an invalid colour until a palette change arrives, so an overlay that was never
        // told fails the comparison.
        QColor seen;
        void changeEvent(QEvent* event) override
        {
            // The colour is read while the event is being handled, so the frame must already hold
            // the new theme when it passes the palette on. Otherwise the overlay would record the
            // old surface.
            QWidget::changeEvent(event);
            if (event->type() == QEvent::PaletteChange)
                seen = themeColorsOf(this).surface;
        }
    };
    QWidget window;
    auto* frame = new ThemedFrame(&window);
    // Must come before the switch: the overlay is the frame's sibling, so only the application
    // host's role carries the theme to it.
    frame->setApplicationHost(true);
    auto* overlay = new Overlay(&window);
    const auto dark = AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark);
    frame->setAppTheme(dark);
    EXPECT_EQ(overlay->seen, dark.colors.surface);
    EXPECT_EQ(overlay->palette().color(QPalette::Window), dark.colors.surface);
    // Gives up the process-wide role, so later tests start without an application host.
    frame->setApplicationHost(false);
}
