// The agents market's records read from and written to the server's JSON,
// and their equality and printed forms.
#include "agents_market/models/ai_category.h"

#include "agents_market/agents_market_test_env.h"

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

// Gives the keys in the object's own iteration order, without sorting, so comparing the result
// with a list checks the order as well as the set of keys.
std::vector<std::string> agentJsonKeys(const Json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// Covers the leniency of the reader: numbers may arrive as the other numeric kind, and an optional
// member may be null or missing. The next test covers what it does not forgive.
TEST(AgentCardRecords, NumbersAreTruncatedOrWidenedAndNullOptionalsReadAsAbsent)
{
    Json json = agentCardJson("card-1", "小红书文案");
    // Whole-number fields drop the fraction instead of rounding: 12.9 reads as 12, where rounding
    // would give 13.
    json["generate_count"] = 12.9;
    json["estimate_power"] = 3;
    // A negative value shows the direction of the cut: -2.7 reads as -2, toward zero, where
    // rounding down would give -3.
    json["like_count"] = -2.7;
    json["remote_icon"] = nullptr;
    json["deleted_at"] = nullptr;
    json["pay_power"] = 2;
    json["unit_chars"] = 1000.8;
    // greeting stands for the members that are missing altogether, while remote_icon and
    // deleted_at are present as null. Both forms must read as absent, so this guards against the
    // builder one day adding a greeting.
    ASSERT_FALSE(json.contains("greeting"));

    const AICard card = AICard::fromJson(json);
    EXPECT_EQ(card.generateCount, 12);
    EXPECT_EQ(card.likeCount, -2);
    EXPECT_DOUBLE_EQ(card.estimatePower, 3.0);
    EXPECT_TRUE(card.remoteIcon.isNull());
    EXPECT_TRUE(card.deletedAt.isNull());
    EXPECT_TRUE(card.greeting.isNull());
    EXPECT_TRUE(card.renderMode.isNull());
    // Optional numbers follow the same rules as required ones: the integer 2 widens to 2.0, and
    // 1000.8 is cut to 1000.
    EXPECT_DOUBLE_EQ(card.payPower.value(), 2.0);
    EXPECT_EQ(card.unitChars.value(), 1000);
    EXPECT_EQ(card.category.name, QStringLiteral("写作"));
    // A real stays a real when written back.
    EXPECT_EQ(jsonToText(card.toJson()["estimate_power"]), QStringLiteral("3.0"));
}

// Each case spoils one member of a valid card and expects the read to throw, first for the card
// alone and then for a category list that holds it.
TEST(AgentCardRecords, AMissingOrMistypedRequiredMemberFailsTheRead)
{
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
    };
    // The numbers 1 and 0 are both tried for support_stop because neither may pass as a boolean.
    // The greeting case shows that an optional member may be absent but, when present, must still
    // have the right type.
    const std::vector<Case> cases = {
        {"id sent as a number", [](Json& j) { j["id"] = 7; }},
        {"support_stop sent as 1", [](Json& j) { j["support_stop"] = 1; }},
        {"support_stop sent as 0", [](Json& j) { j["support_stop"] = 0; }},
        {"no ai_configs", [](Json& j) { j.erase("ai_configs"); }},
        {"ai_configs null", [](Json& j) { j["ai_configs"] = nullptr; }},
        {"no category", [](Json& j) { j.erase("category"); }},
        {"title null", [](Json& j) { j["title"] = nullptr; }},
        {"generate_count as text", [](Json& j) { j["generate_count"] = "12"; }},
        {"greeting as a number", [](Json& j) { j["greeting"] = 1; }},
        {"a config that is no object", [](Json& j) { j["ai_configs"] = Json::array({"x"}); }},
        {"a config without max_lens",
         [](Json& j) {
             // The fault sits inside a nested config, so the card's read has to pass on an error
             // raised one level down; the option case below does the same two levels down.
             Json config = agentConfigJson("cfg-1");
             config.erase("max_lens");
             j["ai_configs"] = Json::array({config});
         }},
        {"an option without option_value",
         [](Json& j) {
             Json option = agentOptionJson("opt-1");
             option.erase("option_value");
             j["ai_configs"] = Json::array({agentConfigJson("cfg-1", {option})});
         }},
    };
    for (const Case& c : cases) {
        // A fresh card for each case keeps the faults from adding up, so a throw can only come
        // from the case named in the message.
        Json json = agentCardJson("card-1", "标题");
        c.spoil(json);
        EXPECT_THROW(AICard::fromJson(json), JsonReadError) << c.what;
        // One bad card fails the whole list of categories.
        const Json data = Json::array({agentCategoryJson("cat-1", "写作", {agentCardJson("ok", "好"), json})});
        EXPECT_THROW(categoriesFromJson(data), JsonReadError) << c.what;
    }
}

// An empty array is valid at every level tried here: a card's configs, a category's cards and the
// category list itself. This differs from a missing or null ai_configs, which throws.
TEST(AgentCardRecords, EmptyListsReadAsEmpty)
{
    const AICard card = AICard::fromJson(agentCardJson("card-1", "空表单"));
    EXPECT_TRUE(card.aiConfigs.isEmpty());
    const QList<AICategory> categories =
        categoriesFromJson(Json::array({agentCategoryJson("cat-1", "空", {})}));
    // Asserted and not just expected, because first() on an empty list is undefined.
    ASSERT_EQ(categories.size(), 1);
    EXPECT_TRUE(categories.first().aiCards.isEmpty());
    EXPECT_TRUE(categoriesFromJson(Json::array()).isEmpty());
}

// Key order is part of what is checked, so moving a member in toJson fails this test even if the
// values stay the same.
TEST(AgentCardRecords, ToJsonGivesEveryKeyInTableOrderWithNullForAbsentOptionals)
{
    Json cardJson = agentCardJson("card-1", "标题");
    // One config with one option gives each nested level an object whose keys can be compared
    // below.
    cardJson["ai_configs"] = Json::array({agentConfigJson("cfg-1", {agentOptionJson("opt-1")})});
    const AICard card = AICard::fromJson(cardJson);
    const Json written = card.toJson();
    EXPECT_EQ(agentJsonKeys(written),
              (std::vector<std::string>{"id", "icon", "remote_icon", "title", "description", "generate_count",
                                        "estimate_power", "category_id", "greeting", "processing_hint_text",
                                        "fast_options", "render_mode", "pay_mode", "pay_power", "unit_chars",
                                        "like_count", "support_stop", "created_at", "updated_at", "deleted_at",
                                        "ai_configs", "category"}));
    // None of these members was in the input, yet each must be written as null and not dropped.
    for (const char* optional : {"remote_icon", "greeting", "processing_hint_text", "fast_options", "render_mode",
                                 "pay_mode", "pay_power", "unit_chars", "deleted_at"})
        EXPECT_TRUE(written[optional].is_null()) << optional;
    // The category inside a card has four keys, without remote_icon or ai_cards. The market's own
    // category, written further down, has both, so the two are separate records.
    EXPECT_EQ(agentJsonKeys(written["category"]), (std::vector<std::string>{"id", "name", "icon", "description"}));
    EXPECT_EQ(agentJsonKeys(written["ai_configs"][0]),
              (std::vector<std::string>{"id", "config_name", "config_key", "config_value", "required", "config_type",
                                        "description", "min", "max", "max_lens", "ai_options"}));
    EXPECT_EQ(agentJsonKeys(written["ai_configs"][0]["ai_options"][0]),
              (std::vector<std::string>{"id", "config_id", "option_key", "option_value"}));
    // Read back, the same card.
    EXPECT_EQ(AICard::fromJson(written), card);

    // The same round trip one level up: the category is read, written and read again, and must
    // equal the first reading, cards included.
    const AICategory category = AICategory::fromJson(agentCategoryJson("cat-1", "写作", {cardJson}));
    const Json categoryWritten = category.toJson();
    EXPECT_EQ(agentJsonKeys(categoryWritten),
              (std::vector<std::string>{"id", "name", "icon", "remote_icon", "description", "ai_cards"}));
    EXPECT_TRUE(categoryWritten["remote_icon"].is_null());
    EXPECT_EQ(AICategory::fromJson(categoryWritten), category);
}

TEST(AgentCardRecords, CardsCompareOverEveryFieldButPrintWithoutThePrice)
{
    Json json = agentCardJson("card-1", "标题");
    json["ai_configs"] = Json::array({agentConfigJson("cfg-1", {agentOptionJson("opt-1")})});
    json["pay_power"] = 2.0;
    const AICard card = AICard::fromJson(json);
    // The copy differs in the price alone, 3.0 against 2.0, so the inequality below proves that
    // payPower takes part in the comparison although it is not printed.
    AICard pricier = card;
    pricier.payPower = 3.0;
    EXPECT_NE(card, pricier);
    EXPECT_EQ(card, AICard::fromJson(json));
    // Equal cards must give equal hashes, or a hashed container would miss them. The two cards
    // come from separate reads, so the result can't hang on shared data.
    EXPECT_EQ(hashValue(card), hashValue(AICard::fromJson(json)));

    const QString printed = toString(card);
    // The text goes straight from renderMode to likeCount, leaving out payMode, payPower and
    // unitChars. An empty string prints as nothing after the colon, as with icon, while an absent
    // optional prints as null.
    EXPECT_TRUE(printed.startsWith(QStringLiteral(
        "AICard(id: card-1, icon: , remoteIcon: null, title: 标题, description: 说明, generateCount: 5, "
        "estimatePower: 1.5, categoryId: cat-1, greeting: null, processingHintText: null, fastOptions: null, "
        "renderMode: null, likeCount: 2, supportStop: true, createdAt: 2024-05-01T08:00:00Z, ")))
        << printed.toStdString();
    // The prefix above ends at createdAt, so the rest of the text is searched for the price as
    // well.
    EXPECT_FALSE(printed.contains(QStringLiteral("payPower")));
    // Nested records print in full inside the card. The config is a single_select because the
    // builder was given an option.
    EXPECT_TRUE(printed.contains(QStringLiteral(
        "aiConfigs: [AIConfig(id: cfg-1, configName: 主题, configKey: topic, configValue: , required: true, "
        "configType: single_select, description: 写什么, min: 1, max: 200, maxLens: 3, aiOptions: "
        "[AIConfigOption(id: opt-1, configId: cfg-1, optionKey: 正式, optionValue: formal)])], "
        "category: TDWIMAICategory(id: cat-1, name: 写作, icon: , description: 写作类))")))
        << printed.toStdString();
}

} // namespace
