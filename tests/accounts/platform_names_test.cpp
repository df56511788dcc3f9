// Platform names through the translation files, and account expiry dates.
#include "accounts/platform_names.h"

#include "core/config/asset_path.h"
#include "kit/i18n/localization.h"
#include "records/json_parse.h"

#include <QFile>

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Checks the names shown for platform keys against the translation files, and the date text shown
// for an account's expiry. Localization is a single shared instance, so the fixture points it at
// the shipped files and at zh-CN before each test. The expiry test needs no translations and
// therefore does without the fixture.
class PlatformNamesTest : public ::testing::Test {
protected:
    PlatformNamesTest()
    {
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        Localization::instance().setLocale(AppLocale::zhCN());
    }
};

TEST_F(PlatformNamesTest, EveryKnownKeyShowsItsTranslation)
{
    // A fixed count, so adding or removing a known key has to be confirmed here.
    ASSERT_EQ(knownPlatformKeys().size(), 43);
    for (const QString& key : knownPlatformKeys())
        EXPECT_EQ(platformDisplayName(key), i18n(QStringLiteral("platform.") + key)) << key.toStdString();
    // The loop compares two live results, which could both be wrong in the same way; the
    // written-out names settle what is really shown.
    EXPECT_EQ(platformDisplayName(QStringLiteral("weixin")), QStringLiteral("微信公众号"));
    EXPECT_EQ(platformDisplayName(QStringLiteral("xiaohongshu")), QStringLiteral("小红书"));
}

TEST_F(PlatformNamesTest, OtherTextsComeBackUnchanged)
{
    for (const char* text : {"xhs", "bjh", "", "Douyin", "ZHIHU", "weixin2"})
        EXPECT_EQ(platformDisplayName(QString::fromUtf8(text)), QString::fromUtf8(text)) << text;
}

TEST_F(PlatformNamesTest, EveryTranslationFileNamesEveryPlatform)
{
    for (const char* file : {"zh-CN.json", "zh-TW.json", "en.json"}) {
        QFile f(assetFilePath(QStringLiteral("assets/translations/") + QString::fromUtf8(file)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        // The files are read directly, not through Localization, so a gap in a language that is
        // not selected is found too.
        const Json texts = parseJsonText(f.readAll());
        QStringList keys;
        for (const QString& key : knownPlatformKeys())
            keys.append(QStringLiteral("platform.") + key);
        keys.append(QStringLiteral("platform.publish.view_detail"));
        for (const QString& key : keys) {
            // Looked up as one flat key: "platform.weixin" is a member name with a dot in it, not
            // a path into nested objects.
            const auto it = texts.find(key.toStdString());
            // The order of the conditions matters: the end check guards the dereference, and
            // is_string() keeps get<std::string>() from throwing on another kind.
            ASSERT_TRUE(it != texts.end() && it->is_string() && !it->get<std::string>().empty())
                << file << ' ' << key.toStdString();
        }
    }
}

TEST(AccountExpiryTest, PrintsTheWrittenDate)
{
    EXPECT_EQ(formatAccountExpiry(Nullable<QString>()), QStringLiteral("--"));
    EXPECT_EQ(formatAccountExpiry(QStringLiteral("2025-03-08T14:30:00")), QStringLiteral("2025/03/08"));
    EXPECT_EQ(formatAccountExpiry(QStringLiteral("2025-03-08T23:30:00")), QStringLiteral("2025/03/08"));
    EXPECT_EQ(formatAccountExpiry(QStringLiteral("2025-12-01T00:00:00Z")), QStringLiteral("2025/12/01"));
    // The date is taken as written, with no change of time zone. 01:00 at +08:00 is 17:00 UTC on
    // the 7th, and 23:00 at -05:00 below is 04:00 UTC on the 9th, yet both print the 8th.
    EXPECT_EQ(formatAccountExpiry(QStringLiteral("2025-03-08T01:00:00+08:00")), QStringLiteral("2025/03/08"))
        << "the 7th in UTC, the 8th where the text says";
    EXPECT_EQ(formatAccountExpiry(QStringLiteral("2025-03-08T23:00:00-05:00")), QStringLiteral("2025/03/08"));
    // Text that is no date gives the same "--" as an absent expiry.
    EXPECT_EQ(formatAccountExpiry(QStringLiteral("not a date")), QStringLiteral("--"));
}

} // namespace
} // namespace mofan
