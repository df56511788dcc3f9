// The input page's stored settings, the creation configuration loaded from
// the loopback server, the choices fitted to it and the points estimate.
#include "instant_creation/input/state/creation_input_settings.h"

#include "instant_creation/topics/services/topic_recommendation_service.h"
#include "instant_creation/topics/state/creation_input_controller.h"
#include "kit/focus/focus_node.h"
#include "kit/inputs/text_controller.h"

#include "core/storage/preferences_key_value_store.h"
#include "records/json_parse.h"
#include "support/api_env.h"
#include "support/console_capture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mofan;

namespace {

// Drives the settings holder through its load and setter tasks and checks the outcome in three
// places: its own state, the key-value store and the shared input controller. A test usually
// writes stored texts and sets a server reply first, then runs the task to its end with
// test::runTask and compares. The holder works on the same store object the tests write to, so
// seeding has to come before the load it is meant for. The points estimate is covered both as a
// plain function over a table of cases and through the state after loads and changes.
const std::string kSettingsConfigPath = CreationInputSettings::kConfigPath.toStdString();

Json modelField()
{
    // The options are a JSON array packed into a string, so the field parser has to parse that
    // text a second time.
    return Json{{"id", 1},
                {"title", "模型"},
                {"key", "model"},
                {"type", "dropdown"},
                {"options", R"(["DeepSeek-V3","DeepSeek-R1"])"},
                {"default_value", "DeepSeek-V3"}};
}

Json lengthField()
{
    // The default is the text "1200" although min and max are numbers. The load is expected to
    // turn it into the number 1200.0.
    return Json{{"id", 2}, {"title", "字数"}, {"key", "content_length"}, {"type", "slider"},
                {"min", 300}, {"max", 3000}, {"divisions", 27}, {"default_value", "1200"}};
}

Json platformField()
{
    // The option text maps each category to its platforms. The default 知乎 stands under 社区, and
    // that is how a load can derive the category from the platform alone.
    return Json{{"id", 3},
                {"title", "平台"},
                {"key", "platform"},
                {"type", "multi_tag"},
                {"multi_options", R"({"资讯":["头条","百家号"],"社区":["知乎"]})"},
                {"default_value", "知乎"}};
}

Json v3NormalRule()
{
    // One point per started 500 characters, for this model in normal mode. DeepSeek-R1 and pro
    // mode have no rule here, which the tests use to reach the fallback of 100 points.
    return Json{{"id", 1}, {"card_id", 1}, {"model", "DeepSeek-V3"}, {"mode", "normal"}, {"unit_chars", 500}};
}

class CreationInputSettingsTest : public ::testing::Test, protected test::ApiEnv {
protected:
    // Signing in before each test gives the requests a token, which the first test looks for in
    // the Authorization header.
    CreationInputSettingsTest() { signIn(Json{{"uuid", "u-1"}, {"token", "tok-1"}}); }

    // A read that yields no value becomes "<missing>", so a key that was not written can be told
    // apart from one holding an empty text or "{}".
    QString stored(const QString& key)
    {
        auto read = test::runTask(store_->read(key));
        return read.isRight() ? read.value() : QStringLiteral("<missing>");
    }
    void store(const QString& key, const QString& value) { test::runTask(store_->write(key, value)); }

    void replyConfig(const Json& config, const Json& rules)
    {
        server_.replyJson("GET", kSettingsConfigPath, ok(Json{{"config", config}, {"fee_rate_rules", rules}}));
    }

    // Declared before settings_, because members are built in declaration order and settings_
    // takes both this store and the controller.
    std::shared_ptr<PreferencesKeyValueStore> store_ = std::make_shared<PreferencesKeyValueStore>();
    std::shared_ptr<CreationInputController> controller_ =
        std::make_shared<CreationInputController>(std::make_shared<TopicRecommendationService>());
    std::shared_ptr<CreationInputSettings> settings_ = std::make_shared<CreationInputSettings>(store_, controller_);
};

} // namespace

TEST_F(CreationInputSettingsTest, LoadingAsksForTheCreationCardAndDropsStoredOptionsOfNoField)
{
    // DeepSeek-R1 is not the field's default, so finding it after the load proves that the stored
    // choice was used. "gone" matches no configured field.
    store(CreationInputSettings::kSelectedOptionsKey, R"({"model":"DeepSeek-R1","gone":"x"})");
    replyConfig(Json::array({modelField(), lengthField(), platformField()}), Json::array({v3NormalRule()}));

    test::runTask(settings_->loadCreationConfig());

    const test::RecordedRequest sent = server_.lastRequest();
    EXPECT_EQ(sent.param("card_id"), "1888081167047983104");
    // The header carries the bare token, with no scheme word in front of it.
    EXPECT_EQ(sent.header("Authorization"), "tok-1");

    const CreationInputSettingsState& state = settings_->state();
    EXPECT_EQ(state.fields.size(), 3);
    // The reply gives its ids as numbers, while the parsed rule holds the text "1".
    EXPECT_EQ(state.feeRules, (QList<FeeRateRule>{{"1", "DeepSeek-V3", "normal", 500}}));
    // "gone" is dropped, the stored model stays, the others get their defaults.
    EXPECT_EQ(state.selectedOptions,
              (Json{{"model", "DeepSeek-R1"}, {"content_length", 1200.0}, {"platform", "知乎"}}));
    EXPECT_EQ(state.selectedCategories.value("platform"), "社区");
    // No rule for DeepSeek-R1.
    EXPECT_EQ(state.estimatedPoints, 100);

    // Both selections are stored as JSON object texts, without "gone".
    const Json storedOptions = parseJsonText(stored(CreationInputSettings::kSelectedOptionsKey).toUtf8());
    // Compares parsed values, so this check does not depend on how the stored text is laid out.
    EXPECT_EQ(storedOptions, state.selectedOptions);
    EXPECT_FALSE(storedOptions.contains("gone"));
    EXPECT_EQ(parseJsonText(stored(CreationInputSettings::kSelectedCategoriesKey).toUtf8()),
              (Json{{"platform", "社区"}}));

    // The chosen platform goes to the shared controller.
    EXPECT_EQ(controller_->platformId(), Nullable<QString>(QStringLiteral("知乎")));
}

TEST_F(CreationInputSettingsTest, ARefusedRequestIsLoggedAndChangesNothing)
{
    // The capture has to exist before the load runs, or the message would be printed without being
    // recorded.
    test::ConsoleCapture console;
    server_.replyJson("GET", kSettingsConfigPath, refused("配置不存在"));

    // A refusal ends the task normally, with no exception. The malformed reply in the next test
    // does throw.
    test::runTask(settings_->loadCreationConfig());

    EXPECT_TRUE(console.texts().join('\n').contains("获取配置失败: 配置不存在")) << console.texts().join('\n').toStdString();
    EXPECT_EQ(settings_->state().estimatedPoints, 0);
    EXPECT_TRUE(settings_->state().fields.isEmpty());
    // Not even an empty selection is written. A load that succeeds with nothing chosen would leave
    // "{}" instead.
    EXPECT_EQ(stored(CreationInputSettings::kSelectedOptionsKey), "<missing>");
    EXPECT_EQ(stored(CreationInputSettings::kSelectedCategoriesKey), "<missing>");
    EXPECT_TRUE(controller_->platformId().isNull());
}

TEST_F(CreationInputSettingsTest, AMalformedReplyFailsTheLoadBeforeAnythingChanges)
{
    // The config half is valid and fee_rate_rules is absent. The fields must stay empty all the
    // same, so the reply has to be read completely before any of it is applied.
    server_.replyJson("GET", kSettingsConfigPath, ok(Json{{"config", Json::array({modelField()})}}));
    EXPECT_ANY_THROW(test::runTask(settings_->loadCreationConfig()));
    EXPECT_TRUE(settings_->state().fields.isEmpty());
    EXPECT_EQ(stored(CreationInputSettings::kSelectedOptionsKey), "<missing>");
}

TEST_F(CreationInputSettingsTest, AStoredSelectionThatIsNoObjectCountsAsEmptyAndIsRewritten)
{
    test::ConsoleCapture console;
    // Two ways of being no object: this text is valid JSON of the wrong type, the next one does
    // not parse at all. Neither may stop the load.
    store(CreationInputSettings::kSelectedOptionsKey, "[1,2]");
    store(CreationInputSettings::kSelectedCategoriesKey, "not json");
    replyConfig(Json::array({modelField()}), Json::array());

    test::runTask(settings_->loadCreationConfig());

    EXPECT_EQ(settings_->state().selectedOptions, (Json{{"model", "DeepSeek-V3"}}));
    EXPECT_EQ(stored(CreationInputSettings::kSelectedOptionsKey), R"({"model":"DeepSeek-V3"})");
    // The model field has no categories, so the rewritten selection is an empty object and the
    // unreadable text is gone.
    EXPECT_EQ(stored(CreationInputSettings::kSelectedCategoriesKey), "{}");
    EXPECT_TRUE(console.texts().join('\n').contains("not a JSON object"));
}

TEST(EstimateCreationPointsTest, PricesTheRequestedLengthByTheMatchingRule)
{
    const QList<FeeRateRule> rules{{"1", "DeepSeek-V3", "normal", 500}};
    struct Case {
        const char* name;
        QList<FeeRateRule> rules;
        Json options;
        bool proMode;
        std::int64_t expected;
    };
    // With a matching rule the price is the length divided by the rule's characters, rounded up:
    // 1200 / 500 = 2.4 gives 3, 1500 gives exactly 3 and 1501 gives 4. A missing length counts as
    // 0 and costs 0. Without any rules the result is 0, but rules of which none fits give 100.
    // Rules of 0 characters are skipped before the division, so the 600 rule prices 1200 at 2, and
    // a list holding nothing else ends at 100. Rule order matters: 300 listed before 500 gives 4,
    // not 3.
    const std::vector<Case> cases{
        {"normal rule", rules, Json{{"model", "DeepSeek-V3"}, {"content_length", 1200}}, false, 3},
        {"web search on, no pro rule", rules, Json{{"model", "DeepSeek-V3"}, {"content_length", 1200}}, true, 100},
        {"no rules", {}, Json{{"model", "DeepSeek-V3"}, {"content_length", 1200}}, false, 0},
        {"rules but no model", rules, Json{{"content_length", 1200}}, false, 100},
        {"a real length", rules, Json{{"model", "DeepSeek-V3"}, {"content_length", 1499.0}}, false, 3},
        {"length 0", rules, Json{{"model", "DeepSeek-V3"}, {"content_length", 0}}, false, 0},
        {"no length", rules, Json{{"model", "DeepSeek-V3"}}, false, 0},
        {"exact multiple", rules, Json{{"model", "DeepSeek-V3"}, {"content_length", 1500}}, false, 3},
        {"one over", rules, Json{{"model", "DeepSeek-V3"}, {"content_length", 1501}}, false, 4},
        {"first matching rule wins",
         {{"1", "DeepSeek-V3", "normal", 300}, {"2", "DeepSeek-V3", "normal", 500}},
         Json{{"model", "DeepSeek-V3"}, {"content_length", 1200}}, false, 4},
        {"a rule of 0 characters is passed over",
         {{"1", "DeepSeek-V3", "normal", 0}, {"2", "DeepSeek-V3", "normal", 600}},
         Json{{"model", "DeepSeek-V3"}, {"content_length", 1200}}, false, 2},
        {"only rules of 0 characters", {{"1", "DeepSeek-V3", "normal", 0}},
         Json{{"model", "DeepSeek-V3"}, {"content_length", 1200}}, false, 100},
    };
    // The case name is printed on failure, since all cases share this one expectation.
    for (const Case& c : cases)
        EXPECT_EQ(estimateCreationPoints(c.rules, c.options, c.proMode), c.expected) << c.name;
}

TEST_F(CreationInputSettingsTest, WebSearchChangesTheEstimateAndIsStored)
{
    // 1200 characters at 500 per point cost 3, the starting estimate that the switch below has to
    // change.
    store(CreationInputSettings::kSelectedOptionsKey, R"({"model":"DeepSeek-V3","content_length":1200})");
    replyConfig(Json::array({modelField(), lengthField()}), Json::array({v3NormalRule()}));
    test::runTask(settings_->loadCreationConfig());
    EXPECT_EQ(settings_->state().estimatedPoints, 3);

    // Switching web search on also selects pro mode. The loaded rules are then searched again
    // without a new request, and as none is for pro the estimate becomes 100.
    test::runTask(settings_->setWebSearchEnabled(true));
    EXPECT_TRUE(settings_->state().webSearchEnabled);
    EXPECT_TRUE(settings_->state().proMode);
    EXPECT_EQ(settings_->state().estimatedPoints, 100);
    EXPECT_EQ(stored(CreationInputSettings::kWebSearchKey), "true");
    EXPECT_EQ(stored(CreationInputSettings::kCreationModeKey), "pro");
}

TEST_F(CreationInputSettingsTest, StoredSettingsAreApplied)
{
    // Nothing stored: the start values stay.
    test::runTask(settings_->loadVirtualHumanListState());
    test::runTask(settings_->loadWebSearchSetting());
    test::runTask(settings_->loadInputPageSettings());
    // Comparing the whole state with a fresh one also catches a load that changes a setting it has
    // no stored value for.
    EXPECT_EQ(settings_->state(), CreationInputSettingsState{});

    // The key stores "collapsed" while the state holds "expanded", so "true" here must come out as
    // false below.
    store(CreationInputSettings::kListCollapsedKey, "true");
    store(CreationInputSettings::kWebSearchKey, "true");
    store(CreationInputSettings::kImageGenerationKey, "true");
    // The settings object has an enabled flag of its own, but the state's imageGenerationEnabled
    // is stored separately under kImageGenerationKey.
    store(CreationInputSettings::kImageSettingsKey,
          R"({"image_generation_enabled":true,"image_generation_mode":"per_paragraph","image_generation_count":2})");
    test::runTask(settings_->loadVirtualHumanListState());
    test::runTask(settings_->loadWebSearchSetting());
    test::runTask(settings_->loadInputPageSettings());

    const CreationInputSettingsState& state = settings_->state();
    EXPECT_FALSE(state.virtualHumanListExpanded);
    EXPECT_TRUE(state.webSearchEnabled);
    EXPECT_TRUE(state.proMode);
    EXPECT_TRUE(state.imageGenerationEnabled);
    // Stops the test here if nothing was loaded, because the next line dereferences the value.
    ASSERT_TRUE(state.imageGenerationSettings);
    EXPECT_EQ(*state.imageGenerationSettings,
              (Json{{"image_generation_enabled", true}, {"image_generation_mode", "per_paragraph"},
                    {"image_generation_count", 2}}));

    // The opposite value shows that the text itself is read, not merely that the key exists.
    store(CreationInputSettings::kListCollapsedKey, "false");
    test::runTask(settings_->loadVirtualHumanListState());
    EXPECT_TRUE(settings_->state().virtualHumanListExpanded);
}

TEST_F(CreationInputSettingsTest, OptionAndCategoryChangesAreSaved)
{
    // The load supplies the fee rule. Without rules the estimate after the change below would be
    // 0.
    replyConfig(Json::array({modelField(), lengthField(), platformField()}), Json::array({v3NormalRule()}));
    test::runTask(settings_->loadCreationConfig());

    test::runTask(settings_->setSelectedOptions(
        Json{{"model", "DeepSeek-V3"}, {"content_length", 2000}, {"platform", "头条"}}));
    // 2000 / 500 = 4 points, worked out again by the setter.
    EXPECT_EQ(settings_->state().estimatedPoints, 4);
    // An exact text match: the keys keep the order they were given in and the whole number 2000 is
    // written without a decimal part.
    EXPECT_EQ(stored(CreationInputSettings::kSelectedOptionsKey),
              R"({"model":"DeepSeek-V3","content_length":2000,"platform":"头条"})");

    CreationCategories categories;
    categories.insert(QStringLiteral("platform"), QStringLiteral("资讯"));
    test::runTask(settings_->setSelectedCategories(categories));
    EXPECT_EQ(stored(CreationInputSettings::kSelectedCategoriesKey), R"({"platform":"资讯"})");
}

TEST_F(CreationInputSettingsTest, AClosedHolderIsLeftAloneByALateReply)
{
    replyConfig(Json::array({modelField()}), Json::array({v3NormalRule()}));
    auto task = settings_->loadCreationConfig();
    // The holder is closed while the task is still pending. The task must then run to its end
    // without touching state or store, although the server's reply is a good one.
    settings_->close();
    test::runTask(std::move(task));
    EXPECT_TRUE(settings_->state().fields.isEmpty());
    EXPECT_EQ(stored(CreationInputSettings::kSelectedOptionsKey), "<missing>");
}

TEST_F(CreationInputSettingsTest, StoredImageSettingsThatAreNoObjectCountAsNone)
{
    for (const QString& text : {QStringLiteral("null"), QStringLiteral("[1]"), QStringLiteral("{broken")}) {
        // Each round first loads valid settings, so that the null expected afterwards proves the
        // old value was cleared and not just never set.
        store(CreationInputSettings::kImageSettingsKey, R"({"image_generation_mode":"main_image"})");
        test::runTask(settings_->loadInputPageSettings());
        ASSERT_TRUE(settings_->state().imageGenerationSettings) << text.toStdString();
        store(CreationInputSettings::kImageSettingsKey, text);
        test::runTask(settings_->loadInputPageSettings());
        EXPECT_TRUE(settings_->state().imageGenerationSettings.isNull()) << text.toStdString();
    }
}

TEST_F(CreationInputSettingsTest, StartingRunsEveryLoadSideBySide)
{
    store(CreationInputSettings::kListCollapsedKey, "true");
    store(CreationInputSettings::kWebSearchKey, "true");
    store(CreationInputSettings::kImageGenerationKey, "true");
    replyConfig(Json::array({modelField()}), Json::array({v3NormalRule()}));

    settings_->startLoading();
    // startLoading hands back no task to wait for, so the test pumps until the effects show:
    // fields from the server, the saved options and the image flag.
    ASSERT_TRUE(test::pumpUntil([this] {
        return !settings_->state().fields.isEmpty() && stored(CreationInputSettings::kSelectedOptionsKey) != "<missing>"
               && settings_->state().imageGenerationEnabled;
    }));
    EXPECT_FALSE(settings_->state().virtualHumanListExpanded);
    EXPECT_TRUE(settings_->state().webSearchEnabled);
    EXPECT_TRUE(settings_->state().proMode);
    EXPECT_EQ(stored(CreationInputSettings::kSelectedOptionsKey), R"({"model":"DeepSeek-V3"})");
    // The configuration has no platform field here, so the controller is given no platform.
    EXPECT_EQ(controller_->platformId(), Nullable<QString>());
}
