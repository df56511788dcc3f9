// The AI block's colours follow the theme of the widget that reads them.

#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/palettes/ai_block_palette.h"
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
