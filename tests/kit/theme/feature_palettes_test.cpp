// The features' palettes follow the theme of the widget that reads them: its
// mode, and the colour set's roles where an entry takes one.

#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/palettes/ai_block_palette.h"
#include "kit/theme/palettes/ai_editing_palette.h"
#include "kit/theme/palettes/file_compare_palette.h"
#include "kit/theme/palettes/instant_creation_palette.h"
#include "kit/theme/palettes/planned_creation_palette.h"
#include "kit/theme/palettes/scheduled_tasks_palette.h"
#include "kit/theme/themed_frame.h"

#include <QLabel>

#include <cstdlib>

#include <gtest/gtest.h>

using namespace mofan;

TEST(AiBlockPalette, EachThemeModeHasItsVariant)
{
    const AiBlockPalette light = AiBlockPalette::of(AppTheme::defaultOf(Brightness::light));
    const AiBlockPalette dark = AiBlockPalette::of(AppTheme::defaultOf(Brightness::dark));
    ThemedFrame host;
    auto* view = new QLabel(&host);
    EXPECT_EQ(AiBlockPalette::of(view), light);
    host.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark));
    EXPECT_EQ(AiBlockPalette::of(view), dark);
    host.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light));
    EXPECT_EQ(AiBlockPalette::of(view), light);

    // The two variants differ where a reader would see it, and text stands
    // out from the background in both.
    EXPECT_NE(light.background, dark.background);
    EXPECT_NE(light.bodyText, dark.bodyText);
    for (const AiBlockPalette* palette : {&light, &dark}) {
        const QColor all[] = {palette->background, palette->bodyText,   palette->secondaryText,
                              palette->hover,      palette->splash,     palette->divider,
                              palette->border,     palette->shadow,     palette->buttonFill,
                              palette->error,      palette->accent,     palette->reasoningHighlight,
                              palette->hint};
        for (const QColor& colour : all)
            EXPECT_TRUE(colour.isValid());
        EXPECT_GT(std::abs(palette->bodyText.lightness() - palette->background.lightness()), 120);
    }
}

namespace {

// Reads the palette of a widget under a host switched to each mode, and of
// the built-in theme of that mode.
template <class Palette>
void expectFollowsTheHostsMode(const char* name)
{
    SCOPED_TRACE(name);
    const Palette light = Palette::of(AppTheme::defaultOf(Brightness::light));
    const Palette dark = Palette::of(AppTheme::defaultOf(Brightness::dark));
    EXPECT_FALSE(light == dark) << "the dark mode has colours of its own";
    ThemedFrame host;
    auto* view = new QLabel(&host);
    host.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark));
    EXPECT_TRUE(Palette::of(view) == dark);
    host.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light));
    EXPECT_TRUE(Palette::of(view) == light);
}

} // namespace

TEST(FeaturePalettes, EachFollowsTheModeOfTheWidgetsHost)
{
    expectFollowsTheHostsMode<AiEditingPalette>("AiEditingPalette");
    expectFollowsTheHostsMode<FileComparePalette>("FileComparePalette");
    expectFollowsTheHostsMode<InstantCreationPalette>("InstantCreationPalette");
    expectFollowsTheHostsMode<PlannedCreationPalette>("PlannedCreationPalette");
    expectFollowsTheHostsMode<ScheduledTasksPalette>("ScheduledTasksPalette");
}

TEST(FeaturePalettes, EntriesThatTakeARoleFollowTheColourSet)
{
    // A theme whose light roles differ from the built-in ones.
    BuiltInTheme theme = BuiltInTheme::defaultTheme();
    theme.lightColors.surface = QColor(1, 2, 3);
    theme.lightColors.text = QColor(4, 5, 6);
    theme.lightColors.primary = QColor(7, 8, 9);
    theme.lightColors.main2 = QColor(10, 11, 12);
    const AppTheme light = AppTheme::build(theme, Brightness::light);
    EXPECT_EQ(FileComparePalette::of(light).cardSurface, QColor(1, 2, 3));
    EXPECT_EQ(AiBlockPalette::of(light).background, QColor(1, 2, 3));
    EXPECT_EQ(AiBlockPalette::of(light).bodyText, QColor(4, 5, 6));
    EXPECT_EQ(AiBlockPalette::of(light).accent, QColor(7, 8, 9));
    EXPECT_EQ(ScheduledTasksPalette::of(light).indicatorTint, QColor(7, 8, 9));
    EXPECT_EQ(AiEditingPalette::of(light).writingIcon, QColor(10, 11, 12));
    // Entries of the feature's own stay as they are.
    EXPECT_EQ(FileComparePalette::of(light).primaryText, QColor(0x11, 0x18, 0x27));
}
