// The widget-free rules of the role-attribute editor: basic_info from the
// form's texts, how number fields read what is typed, how an extra
// attribute shows as texts, and the age field's limit.
#include "virtual_humans/models/role_attribute_rules.h"

#include "records/json.h"

#include <gtest/gtest.h>

using namespace mofan;

// Runs the editor's pure text and number rules without building a form. Text goes in as typed, and
// each rule returns a record, an optional number or a display text to compare. An empty optional
// means either that the text is not a number of that kind or, for the age limit, that nothing
// needs replacing.
TEST(RoleAttributeRulesTest, BasicInfoComesFromNameAgeAndGenderOnly)
{
    const ProfileBasicInfo filled = basicInfoFromForm("李", "30", "女", 2026);
    ProfileBasicInfo expected;
    expected.name = "李";
    expected.fullName = "李";
    expected.age = 30;
    // The birthday is January 1 of the given year minus the age: 2026 - 30 = 1996.
    expected.birthday = "1996-01-01";
    expected.gender = "女";
    EXPECT_EQ(filled, expected);

    EXPECT_EQ(basicInfoFromForm("", "", "", 2026), ProfileBasicInfo{}) << "a fresh form: all empty, age 0";
    // Leading zeros are read as decimal, so 007 is age 7 and 2026 - 7 = 2019.
    EXPECT_EQ(basicInfoFromForm(" 李 ", "007", "男", 2026).birthday, "2019-01-01");
    EXPECT_EQ(basicInfoFromForm(" 李 ", "007", "男", 2026).name, " 李 ") << "as typed";
}

TEST(RoleAttributeRulesTest, NumberFieldsTakeOnlyWhatReadsAsTheirKind)
{
    struct Case {
        QString text;
        std::optional<std::int64_t> whole;
        std::optional<double> number;
    };
    const Case cases[] = {
        {"30", 30, 30.0}, {"", std::nullopt, std::nullopt}, {"30.5", std::nullopt, 30.5},
        {"abc", std::nullopt, std::nullopt}, {"-4", -4, -4.0}, {"175", 175, 175.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wholeNumberFromText(c.text), c.whole) << c.text.toStdString();
        EXPECT_EQ(numberFromText(c.text), c.number) << c.text.toStdString();
    }
    EXPECT_EQ(decimalText(0.0), "0.0");
    EXPECT_EQ(decimalText(175), "175.0");
    EXPECT_EQ(decimalText(172.5), "172.5");
    // A whole 0 shows as an empty field, whereas the decimal 0.0 above keeps its text.
    EXPECT_EQ(wholeNumberText(0), "");
    EXPECT_EQ(wholeNumberText(56), "56");
}

TEST(RoleAttributeRulesTest, AnExtraAttributeShowsAsTexts)
{
    struct Case {
        Json value;
        QStringList texts;
    };
    // Null gives no texts, a list gives one per element, and an object gives one "key: value" text
    // per member.
    const Case cases[] = {
        {Json(nullptr), {}},
        {Json("慢慢来"), {"慢慢来"}},
        {Json(7), {"7"}},
        {Json::array({"a", 2, true}), {"a", "2", "true"}},
        {Json{{"城市", "杭州"}, {"年", 3}}, {"城市: 杭州", "年: 3"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(attributeValueTexts(c.value), c.texts) << c.value.dump();
}

TEST(RoleAttributeRulesTest, TheAgeFieldKeepsDigitsUpToOneHundred)
{
    struct Case {
        QString typed;
        std::optional<QString> shown;
    };
    // nullopt leaves the typed text alone, even 007. Otherwise the value replaces it: 1000 and 101
    // exceed 100 and lose their last digit, giving 100 and 10, while 3a0 loses its letter.
    const Case cases[] = {
        {"", std::nullopt},     {"7", std::nullopt},   {"100", std::nullopt}, {"007", std::nullopt},
        {"1000", "100"},        {"101", "10"},         {"3a0", "30"},         {"abc", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(limitedAgeText(c.typed), c.shown) << c.typed.toStdString();
}
