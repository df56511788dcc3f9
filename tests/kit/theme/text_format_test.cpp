// Text formats: a label or a GeneralText given one has the format's size,
// weight and its role's colour, and takes the role's colour of the other mode
// after a theme switch or a move into a host of the other mode.
#include "support/kit_test_util.h"

#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/secondary_text.h"
#include "kit/theme/text_format.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/themed_frame.h"

#include <QLabel>

namespace mofan {
namespace {

// Builds each mode's theme once, on the first call, and hands out references to those two objects,
// so the themes a test sets and the colours it expects come from the same instance. The references
// stay valid for the whole run.
const AppTheme& textFormatTheme(Brightness brightness)
{
    static const AppTheme light = AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light);
    static const AppTheme dark = AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark);
    return brightness == Brightness::dark ? dark : light;
}

// One row of the table below. `expected` is a plain function pointer, so a row can name one of the
// functions that follow but not a capturing lambda.
struct TextFormatCase {
    const char* name;
    TextFormat format;
    QColor (*expected)(const AppTheme&); // the role's colour, read independently
};

// These read the theme's fields, or `secondaryTextColor`, without going through `colourRole`. A
// role wired to the wrong colour therefore fails the comparison instead of agreeing with itself.
QColor expectedText(const AppTheme& t) { return t.colors.text; }
QColor expectedSecondary(const AppTheme& t) { return secondaryTextColor(t); }
QColor expectedHint(const AppTheme& t) { return t.colors.hint; }
QColor expectedDanger(const AppTheme& t) { return t.status.danger; }

class TextFormats : public testing::TestWithParam<TextFormatCase> {};

// The format is applied once, under the light theme. The dark colour checked at the end can only
// come from the label's own reaction to the host's switch.
TEST_P(TextFormats, ALabelTakesTheSizeWeightAndRoleColourAndFollowsTheTheme)
{
    const TextFormatCase& c = GetParam();
    ThemedFrame host;
    host.setAppTheme(textFormatTheme(Brightness::light));
    auto* label = new QLabel(QStringLiteral("工作室"), &host);
    applyTextFormat(label, c.format);
    test::showActive(&host);

    EXPECT_EQ(label->font().pixelSize(), c.format.size);
    // `format.weight` is a plain number on the scale of `QFont::Weight`, so 400 compares as Normal
    // and 700 as Bold.
    EXPECT_EQ(label->font().weight(), QFont::Weight(c.format.weight));
    // The theme is asked of the label, not of `textFormatTheme`, so this also relies on the label
    // finding its host.
    const QColor light = c.expected(themeOf(label));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), light);
    // No layout sizes the label, so it takes the size of its text before it is rendered. At a
    // widget's default size the larger formats could be cut off.
    label->adjustSize();
    EXPECT_TRUE(test::imageHasColor(test::renderWidget(label, Qt::white), light, 8)) << "the text drawn in it";

    host.setAppTheme(textFormatTheme(Brightness::dark));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), c.expected(textFormatTheme(Brightness::dark)));
    EXPECT_EQ(label->font().pixelSize(), c.format.size) << "the size stays";
}

TEST_P(TextFormats, AGeneralTextTakesTheSizeWeightAndRoleColourAndFollowsTheTheme)
{
    const TextFormatCase& c = GetParam();
    ThemedFrame host;
    host.setAppTheme(textFormatTheme(Brightness::light));
    // Text and `maxLines` go in as params and the format as an argument of its own. `maxLines` is
    // set so that the check below can tell whether applying the format kept the other params.
    auto* text = new GeneralText({.text = QStringLiteral("工作室"), .maxLines = 1}, c.format, &host);
    test::showActive(&host);

    EXPECT_EQ(text->textFont().pixelSize(), c.format.size);
    EXPECT_EQ(text->textFont().weight(), QFont::Weight(c.format.weight));
    EXPECT_EQ(text->params().maxLines, 1) << "the other params stay";
    EXPECT_EQ(text->textColor(), c.expected(textFormatTheme(Brightness::light)));

    host.setAppTheme(textFormatTheme(Brightness::dark));
    EXPECT_EQ(text->textColor(), c.expected(textFormatTheme(Brightness::dark)));
}

// Size, weight and role all change from row to row, so a value that was fixed or swapped shows up
// in at least one case. The lambda turns `name` into the test's suffix, which must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Roles, TextFormats,
    testing::Values(TextFormatCase{"text", {colourRole::text, typeStep::kBody, 400}, expectedText},
                    TextFormatCase{"secondary", {colourRole::secondaryText, typeStep::kCaption, 500}, expectedSecondary},
                    TextFormatCase{"hint", {colourRole::hint, typeStep::kMicro, 300}, expectedHint},
                    TextFormatCase{"danger", {colourRole::danger, typeStep::kTitle, 700}, expectedDanger}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFormat, TheRolesOfTheTextTellTheModesApart)
{
    // Else the tests above would not show a switch.
    for (ColourRole role : {colourRole::text, colourRole::secondaryText, colourRole::hint})
        EXPECT_NE(role(textFormatTheme(Brightness::light)), role(textFormatTheme(Brightness::dark)));
}

// The host is already dark and shown when the label arrives, so no theme switch follows that could
// colour it. The change of parent alone has to do it, and within `setParent`, since no events are
// processed before the check.
TEST(TextFormat, ALabelFormattedBeforeItHasAParentTakesItsHostsColourWhenAdded)
{
    ThemedFrame host;
    host.setAppTheme(textFormatTheme(Brightness::dark));
    test::showActive(&host);
    auto* label = new QLabel(QStringLiteral("说明"));
    applyTextFormat(label, {colourRole::secondaryText, typeStep::kCaption, 400});
    label->setParent(&host);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), secondaryTextColor(textFormatTheme(Brightness::dark)));
}

// The second call has to replace the first one's hold on the label, not add to it. If the first
// format still reacted to the switch, the label could end up in the dark hint colour.
TEST(TextFormat, AppliedAgainTheNewFormatIsTheOneThatFollowsTheTheme)
{
    ThemedFrame host;
    host.setAppTheme(textFormatTheme(Brightness::light));
    auto* label = new QLabel(QStringLiteral("标题"), &host);
    applyTextFormat(label, {colourRole::hint, typeStep::kCaption, 400});
    applyTextFormat(label, {colourRole::text, typeStep::kSubtitle, 600});
    host.setAppTheme(textFormatTheme(Brightness::dark));

    EXPECT_EQ(label->palette().color(QPalette::WindowText), textFormatTheme(Brightness::dark).colors.text);
    EXPECT_EQ(label->font().pixelSize(), typeStep::kSubtitle);
    EXPECT_EQ(label->font().weight(), QFont::DemiBold);
}

TEST(TextFormat, AGeneralTextGivenAnotherFormatTakesItsSizeAndColour)
{
    ThemedFrame host;
    host.setAppTheme(textFormatTheme(Brightness::light));
    auto* text = new GeneralText({.text = QStringLiteral("进行中")}, {colourRole::text, typeStep::kBody, 400}, &host);
    // Taken before `setFormat` and kept as a number, because the same widget is measured again
    // afterwards. A size hint cached from the body size would fail the last check.
    const int bodyHeight = text->sizeHint().height();
    text->setFormat({colourRole::info, typeStep::kHeadline, 700});

    EXPECT_EQ(text->textFont().pixelSize(), typeStep::kHeadline);
    EXPECT_EQ(text->textColor(), textFormatTheme(Brightness::light).status.info);
    EXPECT_GT(text->sizeHint().height(), bodyHeight) << "measured again at the new size";
}

// A screen's formats are constants of its constant block.
constexpr TextFormat kTextFormatCardTitle{colourRole::text, typeStep::kSubtitle, 600};
// Compiles only while `TextFormat` can be built and compared in a constant expression. The two
// values differ in role alone, so the role must count in the comparison.
static_assert(kTextFormatCardTitle != TextFormat{colourRole::hint, typeStep::kSubtitle, 600});

} // namespace
} // namespace mofan
