// The age texts of files, the icons by language and the secondary text style.
#include "file_compare/views/file_helpers.h"

#include "file_compare/models/diff_file_info.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "support/kit_test_util.h"

namespace mofan {
namespace {

// The fake clock keeps the current time still between building a file and asking for its age;
// otherwise the cases at the edge of a unit could tip over.
class RelativeModifiedTimeTest : public test::WithFakeClock {};

// The largest unit that fits at least once is used and the rest is dropped: 23 hours and 59
// minutes show as 23 hours, and 400 days stay days. A time in the future never reaches the hour
// step, so 90 minutes ahead give -90 minutes, while 30 seconds ahead are cut to 0.
TEST_F(RelativeModifiedTimeTest, CountsWholeDaysHoursOrMinutesTruncatedTowardZero)
{
    constexpr qint64 kMinute = 60;
    constexpr qint64 kHour = 60 * kMinute;
    const struct {
        qint64 agoSeconds;
        const char* text;
    } cases[] = {
        {30, "0分钟前"},
        {59 * kMinute, "59分钟前"},
        {60 * kMinute, "1小时前"},
        {23 * kHour + 59 * kMinute, "23小时前"},
        {24 * kHour, "1天前"},
        {400 * 24 * kHour, "400天前"},
        {-90 * kMinute, "-90分钟前"},
        {-30, "0分钟前"},
    };
    for (const auto& c : cases) {
        // A negative agoSeconds turns into a time after now.
        DiffFileInfo file {QStringLiteral("a.md"), {}, QStringLiteral("markdown"),
                           clock->now().addSecs(-c.agoSeconds)};
        EXPECT_EQ(relativeModifiedTime(file), QString::fromUtf8(c.text)) << c.agoSeconds;
    }
}

TEST(FileIconForLanguageTest, GroupsLanguagesAndFallsBack)
{
    // The icon of the plain lower-case name is the reference for the other spellings, so neither
    // the case nor the short form "md" may matter.
    const int markdown = fileIconForLanguage(QStringLiteral("markdown"));
    for (const char* name : {"Markdown", "MD", "md", "MARKDOWN"})
        EXPECT_EQ(fileIconForLanguage(QString::fromLatin1(name)), markdown) << name;
    EXPECT_EQ(fileIconForLanguage(QStringLiteral("dart")), fileIconForLanguage(QStringLiteral("python")));
    EXPECT_EQ(fileIconForLanguage(QStringLiteral("javascript")), fileIconForLanguage(QStringLiteral("typescript")));
    // "yaml" stands for a language without a group; an empty name has to end at the same icon.
    const int fallback = fileIconForLanguage(QStringLiteral("yaml"));
    EXPECT_EQ(fileIconForLanguage(QString()), fallback);
    // Each group keeps an icon of its own, and every icon is drawn.
    QSet<int> icons;
    // One name from each of the six groups plus the fallback: seven different icons, so a set
    // smaller than 7 means that two groups share one.
    for (const char* name : {"dart", "javascript", "json", "markdown", "html", "css", "yaml"}) {
        const int icon = fileIconForLanguage(QString::fromLatin1(name));
        icons << icon;
        // The caller owns the widget that materialIcon() returns.
        std::unique_ptr<SvgIcon> drawn(materialIcon(icon, 24));
        EXPECT_FALSE(test::renderWidget(drawn.get()).isNull());
    }
    EXPECT_EQ(icons.size(), 7);
}

TEST(SecondaryTextStyleTest, BodyTextInTheSecondaryColourOfTheBrightness)
{
    // Only the colour depends on the brightness. Size and weight are compared with the theme's own
    // body style, so a change there does not break this test.
    for (const auto& [brightness, color] : {std::pair {Brightness::light, "#6B7280"}, {Brightness::dark, "#B5BDC7"}}) {
        const AppTheme theme = AppTheme::build(BuiltInTheme::defaultTheme(), brightness);
        const TextStyle style = secondaryTextStyle(theme);
        EXPECT_EQ(style.color, QColor(color));
        EXPECT_DOUBLE_EQ(style.letterSpacing, 0.1);
        EXPECT_EQ(style.lineHeight, 1.5);
        EXPECT_EQ(style.fontSize, theme.textTheme.bodyMedium.fontSize);
        EXPECT_EQ(style.fontWeight, theme.textTheme.bodyMedium.fontWeight);
    }
}

} // namespace
} // namespace mofan
