// Chinese text to toneless pinyin from the built-in readings table.
#include "platform/pinyin/pinyin.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

TEST(Pinyin, ReadsCharactersWordsAndMixedText)
{
    struct Case {
        QString text;
        QString reading;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("中国"), QStringLiteral("zhongguo")},
        {QStringLiteral("自定义撰写"), QStringLiteral("zidingyizhuanxie")},
        // ü is written v; ju, qu, xu, yu keep their u.
        {QStringLiteral("女绿旅"), QStringLiteral("nvlvlv")},
        {QStringLiteral("去雨"), QStringLiteral("quyu")},
        // Words whose characters read otherwise in them.
        {QStringLiteral("银行"), QStringLiteral("yinhang")},
        {QStringLiteral("行走"), QStringLiteral("xingzou")},
        {QStringLiteral("长文生成"), QStringLiteral("changwenshengcheng")},
        {QStringLiteral("成长"), QStringLiteral("chengzhang")},
        {QStringLiteral("音乐"), QStringLiteral("yinyue")},
        {QStringLiteral("重新开始"), QStringLiteral("chongxinkaishi")},
        // Everything that is not a Han character stays.
        {QStringLiteral("AI写作 2.0！"), QStringLiteral("AIxiezuo 2.0！")},
        {QStringLiteral("小红书🎉"), QStringLiteral("xiaohongshu🎉")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toPinyin(c.text), c.reading) << c.text.toStdString();
}

TEST(Pinyin, AHanCharacterWithoutAReadingBecomesTheGivenText)
{
    // U+20000, a Han character outside the table (beyond the basic plane),
    // and 々, an ideographic mark of the Han script without a reading.
    const QString rare = QString::fromUcs4(U"𠀀");
    ASSERT_TRUE(isHanCharacter(U'𠀀'));
    EXPECT_TRUE(mandarinReading(U'𠀀').isEmpty());
    EXPECT_EQ(toPinyin(QStringLiteral("好") + rare, QStringLiteral("<?>")), QStringLiteral("hao<?>"));
    EXPECT_EQ(toPinyin(QStringLiteral("好") + rare), QStringLiteral("hao") + rare);
    EXPECT_EQ(toPinyin(QStringLiteral("人々"), QStringLiteral("X")), QStringLiteral("renX"));
    // Not Han: kept even when a replacement is given.
    EXPECT_EQ(toPinyin(QStringLiteral("ab-ア"), QStringLiteral("X")), QStringLiteral("ab-ア"));
}

TEST(Pinyin, SingleReadingsComeFromTheTable)
{
    EXPECT_EQ(mandarinReading(U'中'), QLatin1StringView("zhong"));
    EXPECT_EQ(mandarinReading(U'女'), QLatin1StringView("nv"));
    EXPECT_EQ(mandarinReading(U'㐀'), QLatin1StringView("qiu"));
    EXPECT_TRUE(mandarinReading(U'a').isEmpty());
    EXPECT_FALSE(isHanCharacter(U'a'));
    EXPECT_TRUE(isHanCharacter(U'中'));
}

} // namespace
