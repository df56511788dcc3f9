// The creation configuration's field definitions and fee rules read from the
// server's reply, and the defaults filled into the chosen options.
#include "creation_options/models/creation_config_field.h"

#include "records/json_parse.h"
#include "records/json_read.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace mofan;

namespace {

// Takes the reply as a Json value so that each case can stand as a literal. An exception from the
// read passes straight through, which the wrong-type cases rely on.
CreationConfigField configField(const Json& json)
{
    return creationConfigFieldFromJson(json);
}

// Collects the names in the order the map yields them, so comparing the result checks order as
// well as content. multiOptions is dereferenced without a check, so the caller must first assert
// that it holds a value.
std::vector<QString> categoryNames(const CreationConfigField& field)
{
    std::vector<QString> names;
    for (const auto& [name, choices] : *field.multiOptions)
        names.push_back(name);
    return names;
}

} // namespace

TEST(CreationConfigFieldTest, OptionsAndMultiOptionsAreReadFromTheirJsonTexts)
{
    // options and multi_options arrive as JSON inside a text and are parsed a second time, while
    // the other fields are read as they are. The numeric id 12 must come back as the text "12".
    const CreationConfigField field = configField(Json{
        {"id", 12},
        {"card_id", "1888081167047983104"},
        {"title", "平台"},
        {"key", "platform"},
        {"type", "multi_tag"},
        {"options", R"(["公众号","头条"])"},
        {"multi_options", R"({"资讯":["头条","百家号"],"社区":["知乎"],"视频":["抖音","快手"]})"},
        {"min", nullptr},
        {"max", 3000},
        {"divisions", 27},
        {"is_pro_option", true},
        {"default_value", "知乎"},
    });
    EXPECT_EQ(field.id, "12");
    EXPECT_EQ(field.title, "平台");
    EXPECT_EQ(field.key, "platform");
    EXPECT_EQ(field.type, "multi_tag");
    // The optional fields are asserted, not merely expected, because the lines that follow
    // dereference them.
    ASSERT_TRUE(field.options);
    EXPECT_EQ(*field.options, (QStringList{"公众号", "头条"}));
    ASSERT_TRUE(field.multiOptions);
    // The server's order, not the alphabet's.
    EXPECT_EQ(categoryNames(field), (std::vector<QString>{"资讯", "社区", "视频"}));
    EXPECT_EQ(field.multiOptions->value("视频"), (QList<Json>{Json("抖音"), Json("快手")}));
    EXPECT_TRUE(field.min.isNull());
    // The integer 3000 is read into a double, while divisions stays a 64-bit integer. The null min
    // above gives no value, not 0.
    EXPECT_EQ(field.max, Nullable<double>(3000.0));
    EXPECT_EQ(field.divisions, Nullable<std::int64_t>(27));
    EXPECT_EQ(field.defaultValue, Nullable<Json>(Json("知乎")));
}

TEST(CreationConfigFieldTest, MissingOrEmptyTextsGiveNone)
{
    // Three forms of "nothing" must read alike: the keys left out, empty texts, and null. An empty
    // list as default_value also counts as no default instead of failing the read.
    for (const Json& json : {Json{{"key", "k"}, {"type", "tag"}},
                             Json{{"key", "k"}, {"type", "tag"}, {"options", ""}, {"multi_options", ""},
                                  {"default_value", ""}},
                             Json{{"key", "k"}, {"type", "tag"}, {"options", nullptr}, {"default_value", Json::array()}}}) {
        const CreationConfigField field = configField(json);
        EXPECT_TRUE(field.options.isNull()) << json.dump();
        EXPECT_TRUE(field.multiOptions.isNull()) << json.dump();
        EXPECT_TRUE(field.defaultValue.isNull()) << json.dump();
    }
}

TEST(CreationConfigFieldTest, ABooleanDefaultIsReadAndAWrongTypeFailsTheRead)
{
    // default_value accepts a boolean as well as a text and keeps its kind, so true is not turned
    // into "true".
    const CreationConfigField field = configField(Json{{"key", "memory"}, {"type", "switch"}, {"default_value", true}});
    EXPECT_EQ(field.defaultValue, Nullable<Json>(Json(true)));

    // Nothing is converted to fit: min as "300" fails, and divisions as 2.5 is not rounded. The
    // texts that hold JSON are checked on the inside too, so "[1,2]" fails because its items are
    // not texts. A number as default_value fails as well, although a slider's default stands for
    // one; it has to arrive as a text such as "1200".
    const std::vector<std::pair<const char*, Json>> wrong{
        {"title a number", Json{{"title", 5}}},
        {"key a list", Json{{"key", Json::array()}}},
        {"options not a text", Json{{"options", Json::array({"a"})}}},
        {"options a text of an object", Json{{"options", R"({"a":1})"}}},
        {"options holding a number", Json{{"options", "[1,2]"}}},
        {"multi_options a text of a list", Json{{"multi_options", R"(["a"])"}}},
        {"multi_options with a text for choices", Json{{"multi_options", R"({"a":"b"})"}}},
        {"min a text", Json{{"min", "300"}}},
        {"divisions a real", Json{{"divisions", 2.5}}},
        {"default_value a number", Json{{"default_value", 300}}},
        {"is_pro_option a text", Json{{"is_pro_option", "true"}}},
        {"options not JSON", Json{{"options", "[oops"}}},
        {"not an object", Json::array()},
    };
    // Accepts an exception of whatever type, since the cases fail at different stages: "[oops"
    // cannot be parsed, while others parse and then hold the wrong kind.
    for (const auto& [name, json] : wrong)
        EXPECT_ANY_THROW(configField(json)) << name;
}

TEST(FeeRateRuleTest, ReadsItsFieldsAndFailsOnAWrongType)
{
    // The number 3 becomes the text "3", as with a field's id. card_id is present in the reply but
    // has no counterpart in the expected rule.
    const FeeRateRule rule = feeRateRuleFromJson(
        Json{{"id", 3}, {"card_id", 1888081167047983104LL}, {"model", "DeepSeek-V3"}, {"mode", "normal"}, {"unit_chars", 500}});
    EXPECT_EQ(rule, (FeeRateRule{"3", "DeepSeek-V3", "normal", 500}));
    EXPECT_ANY_THROW(feeRateRuleFromJson(Json{{"unit_chars", "500"}}));
    EXPECT_ANY_THROW(feeRateRuleFromJson(Json{{"model", 1}}));
    EXPECT_ANY_THROW(feeRateRuleFromJson(Json{{"unit_chars", 2.5}}));
}

namespace {

// One field definition and what applying its default must leave behind. A null expectedValue means
// that the key stays absent from the options, which is not the same as a stored null.
struct DefaultsCase {
    const char* name;
    Json field;
    Json expectedValue; // null: no value
    // Left at null when no category may be recorded; the multi_tag rows that end up with a choice
    // set it.
    const char* expectedCategory = nullptr;
};

} // namespace

TEST(ApplyConfigDefaultsTest, EachKindGetsItsDefault)
{
    // A default counts if it fits the field, otherwise a fallback applies. "GPT" is not among the
    // dropdown's choices, so the first one is taken; "long" is no number, so the slider takes its
    // min, 300.0. A slider without min gets nothing, even with the usable default "1200". For
    // multi_tag the default is looked up across the categories: "豆瓣" is found in the second, while
    // "微博" is in none, so the first choice of the first category is used.
    const std::vector<DefaultsCase> cases{
        {"dropdown default that is a choice",
         Json{{"type", "dropdown"}, {"options", R"(["DeepSeek-V3","DeepSeek-R1"])"}, {"default_value", "DeepSeek-R1"}},
         Json("DeepSeek-R1")},
        {"dropdown default that is no choice",
         Json{{"type", "dropdown"}, {"options", R"(["DeepSeek-V3","DeepSeek-R1"])"}, {"default_value", "GPT"}},
         Json("DeepSeek-V3")},
        {"tag without default", Json{{"type", "tag"}, {"options", R"(["短","长"])"}}, Json("短")},
        {"dropdown without options", Json{{"type", "dropdown"}}, Json()},
        {"slider default as a number", Json{{"type", "slider"}, {"min", 300}, {"default_value", "1200"}}, Json(1200.0)},
        {"slider default that is no number", Json{{"type", "slider"}, {"min", 300}, {"default_value", "long"}},
         Json(300.0)},
        {"slider without default", Json{{"type", "slider"}, {"min", 300}, {"max", 3000}}, Json(300.0)},
        {"slider without min", Json{{"type", "slider"}, {"default_value", "1200"}}, Json()},
        {"switch with true", Json{{"type", "switch"}, {"default_value", true}}, Json(true)},
        {"switch with \"true\"", Json{{"type", "switch"}, {"default_value", "true"}}, Json(true)},
        {"switch with \"yes\"", Json{{"type", "switch"}, {"default_value", "yes"}}, Json(false)},
        {"switch with false", Json{{"type", "switch"}, {"default_value", false}}, Json(false)},
        {"switch without default", Json{{"type", "switch"}}, Json(false)},
        {"multi_tag with its default in a later category",
         Json{{"type", "multi_tag"}, {"multi_options", R"({"资讯":["头条"],"社区":["知乎","豆瓣"]})"},
              {"default_value", "豆瓣"}},
         Json("豆瓣"), "社区"},
        {"multi_tag whose default is in no category",
         Json{{"type", "multi_tag"}, {"multi_options", R"({"资讯":["头条"],"社区":["知乎"]})"}, {"default_value", "微博"}},
         Json("头条"), "资讯"},
        {"multi_tag without categories", Json{{"type", "multi_tag"}}, Json()},
        {"unknown kind", Json{{"type", "color"}, {"default_value", "red"}}, Json()},
    };
    for (const DefaultsCase& c : cases) {
        // Works on a copy because the case is const. The shared key "k" is added here so that the
        // table need not repeat it.
        Json field = c.field;
        field["key"] = "k";
        Json options = Json::object();
        CreationCategories categories;
        applyConfigDefaults({configField(field)}, options, categories);
        if (c.expectedValue.is_null()) {
            EXPECT_FALSE(options.contains("k")) << c.name;
        } else {
            ASSERT_TRUE(options.contains("k")) << c.name;
            EXPECT_EQ(options["k"], c.expectedValue) << c.name;
            // Equality between JSON numbers can hold across kinds, as for 300 and 300.0. Comparing
            // the kind too shows that a slider's default is stored as a real number.
            EXPECT_EQ(options["k"].type(), c.expectedValue.type()) << c.name;
        }
        if (c.expectedCategory)
            EXPECT_EQ(categories.value("k"), QString::fromUtf8(c.expectedCategory)) << c.name;
        else
            EXPECT_TRUE(categories.isEmpty()) << c.name;
    }
}

TEST(ApplyConfigDefaultsTest, PresentKeysAreSkippedAndOthersFilledInOrder)
{
    // Each of the three fields would yield a default if its key were absent. Two keys are present
    // below, so content_length alone is filled, with its min of 300.
    const QList<CreationConfigField> fields{
        configField(Json{{"key", "model"}, {"type", "dropdown"}, {"options", R"(["DeepSeek-V3","DeepSeek-R1"])"}}),
        configField(Json{{"key", "content_length"}, {"type", "slider"}, {"min", 300}, {"max", 3000}}),
        configField(Json{{"key", "platform"}, {"type", "multi_tag"}, {"multi_options", R"({"资讯":["头条"]})"}}),
    };
    Json options{{"model", "DeepSeek-R1"}, {"platform", nullptr}};
    CreationCategories categories;
    applyConfigDefaults(fields, options, categories);
    // A present key keeps its value, even null.
    EXPECT_EQ(options, (Json{{"model", "DeepSeek-R1"}, {"platform", nullptr}, {"content_length", 300.0}}));
    // platform would have brought the category "资讯" along with "头条". Skipping the key must skip
    // its category too.
    EXPECT_TRUE(categories.isEmpty());
}
