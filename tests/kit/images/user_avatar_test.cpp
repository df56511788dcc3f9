// The user's avatar without a picture: initials, their size, the circle's
// colour, and that an icon name from the server cannot reach outside the
// emoji pictures.
#include "kit/i18n/localization.h"
#include "kit/images/user_avatar.h"
#include "support/kit_test_util.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

TEST(UserAvatarTest, InitialsAreTheFirstLettersOfTheFirstTwoWords)
{
    struct Case {
        QString name;
        QString initials;
    };
    // Extra spaces make no empty words, and letters are put in upper case. A Chinese name without
    // spaces is one word, so it gives one character. The emoji takes two UTF-16 units and must
    // come out whole.
    const Case cases[] = {
        {"li wang", "LW"},
        {"li", "L"},
        {"  li   wang  zhang ", "LW"},
        {"墨帆作者", "墨"},
        {QString::fromUtf8("😀 ok"), QString::fromUtf8("😀O")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(UserAvatar::initialsOf(c.name), c.initials);
    }
}

TEST(UserAvatarTest, SizesAndLettersFollowTheForm)
{
    struct Case {
        const char* name;
        QString userName;
        bool large;
        int side;
        int letterSize;
    };
    // In the small form one letter has room to be larger, 16 pixels against 10 for two.
    const Case cases[] = {
        {"large", "li wang", true, 48, 20},
        {"small with two letters", "li wang", false, 24, 10},
        {"small with one letter", "li", false, 24, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserAvatar avatar({}, c.userName, c.large);
        EXPECT_EQ(avatar.size(), QSize(c.side, c.side));
        EXPECT_EQ(avatar.initialsFont().pixelSize(), c.letterSize);
        EXPECT_FALSE(avatar.showsPicture());
    }
    UserAvatar nameless({}, {}, false);
    // Without a name the initials come from the translated default name; asking i18n here keeps
    // the test independent of the current language.
    EXPECT_EQ(nameless.initials(), UserAvatar::initialsOf(i18n("defaultUsername")));
    EXPECT_FALSE(nameless.initials().isEmpty());
}

TEST(UserAvatarTest, TheCircleColourDependsOnTheNameOnly)
{
    UserAvatar a({}, "li wang", false);
    UserAvatar b({}, "li wang", true);
    UserAvatar c({}, "zhang san", false);
    EXPECT_EQ(a.circleColor(), b.circleColor());
    EXPECT_NE(a.circleColor(), c.circleColor());
    // The tolerance leaves room for rounding alpha to whole steps, for example 127 / 255 = 0.498.
    EXPECT_NEAR(a.circleColor().alphaF(), 0.5, 0.01);

    a.resize(a.size());
    const QImage image = test::renderWidget(&a);
    // The avatar is 24 pixels wide, so its centre is at 12, 12. The corner is about 17 pixels
    // away, outside the radius of 12, while the point 12, 3 is 9 away and inside.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "a circle, not a square";
    EXPECT_GT(image.pixelColor(12, 3).alpha(), 0);
}

TEST(UserAvatarTest, AnIconNameOnlyReachesPicturesUnderTheEmojiFolder)
{
    // Names that climb out of the folder, an absolute path and a name with no picture must all end
    // alike: no picture, initials instead.
    for (const QString& name : {QStringLiteral("../grid/checkmark"), QStringLiteral("../../icons/24x/check"),
                                QStringLiteral("/etc/passwd"), QStringLiteral("no-such-picture")}) {
        SCOPED_TRACE(name.toStdString());
        UserAvatar avatar(name, "li", true);
        EXPECT_FALSE(avatar.showsPicture());
        EXPECT_EQ(avatar.initials(), "L") << "the initials stand in";
    }
}

} // namespace
} // namespace mofan
