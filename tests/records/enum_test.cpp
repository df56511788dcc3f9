/*
 * Checks how enum values turn into text and back, by two routes. One uses a hand-written table of
 * wire texts, the other the names of the enumerators themselves, read from plain strings or from
 * JSON members. Both compare exactly and give the caller's fallback on a miss, but they part on a
 * JSON value of the wrong kind: the table route throws, the name route falls back. The nullable
 * readers also keep an absent or null member apart from an unknown name.
 */
#include "sample_records.h"

#include "records/json_read.h"
#include "records/wire_names.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

// An enum nested in a struct, to show that the name functions work there too; its printed form
// carries EngineType without ImageBlock.
struct ImageBlock {
    enum class EngineType { stepfun, huoshan };
    MOFAN_NESTED_ENUM(EngineType, stepfun, huoshan)
};

// `unused` is left out of the table below on purpose: writing a value that has no entry gives an
// empty text.
enum class Level { low, high, unused };
constexpr WireName<Level> kLevelWire[] = {{Level::low, "low_level"}, {Level::high, "high_level"}};

TEST(WireNames, ExactWireTextsElseTheFallbackAndAWrongKindThrows)
{
    const Json obj = Json::parse(R"({"a":"high_level","b":"HIGH_LEVEL","c":null,"d":3})");
    // The fallback differs from the expected value, so a lookup that always fell back would fail
    // here.
    EXPECT_EQ(readWireEnum(obj, "a", kLevelWire, Level::low), Level::high);
    EXPECT_EQ(readWireEnum(obj, "b", kLevelWire, Level::low), Level::low) << "compared exactly";
    EXPECT_EQ(readWireEnum(obj, "c", kLevelWire, Level::high), Level::high);
    EXPECT_EQ(readWireEnum(obj, "missing", kLevelWire, Level::high), Level::high);
    EXPECT_THROW(readWireEnum(obj, "d", kLevelWire, Level::low), JsonReadError);
    EXPECT_EQ(enumWire(kLevelWire, Level::low), "low_level");
    EXPECT_EQ(enumWire(kLevelWire, Level::unused), "");
}

struct NameCase {
    const char* text;
    TaskStatus expected;
};

class TaskStatusByName : public testing::TestWithParam<NameCase> {};

// Runs each name through both overloads, std::string_view and QString, which must agree.
TEST_P(TaskStatusByName, ExactCaseSensitiveMatchElseFallback)
{
    EXPECT_EQ(enumFromName(std::string_view(GetParam().text), TaskStatus::scheduled), GetParam().expected);
    EXPECT_EQ(enumFromName(QString::fromUtf8(GetParam().text), TaskStatus::scheduled), GetParam().expected);
}

// A different case, a leading space and the empty text all miss: nothing is trimmed or folded
// before the comparison.
INSTANTIATE_TEST_SUITE_P(Enums, TaskStatusByName,
                         testing::Values(NameCase{"inProgress", TaskStatus::inProgress},
                                         NameCase{"cancelled", TaskStatus::cancelled},
                                         NameCase{"InProgress", TaskStatus::scheduled},
                                         NameCase{"inprogress", TaskStatus::scheduled},
                                         NameCase{" inProgress", TaskStatus::scheduled},
                                         NameCase{"", TaskStatus::scheduled}));

TEST(Enums, PrintedFormAndValueNames)
{
    EXPECT_EQ(toString(TaskStatus::inProgress), "TaskStatus.inProgress");
    EXPECT_EQ(enumName(TaskStatus::inProgress), "inProgress");
    // `delete` is a C++ keyword, so the enumerator needs the underscore. The name drops it, and
    // "delete_" is therefore no match.
    EXPECT_EQ(enumName(OptionAction::delete_), "delete");
    EXPECT_EQ(enumFromName(std::string_view("delete"), OptionAction::color), OptionAction::delete_);
    EXPECT_EQ(enumFromName(std::string_view("delete_"), OptionAction::color), OptionAction::color);

    EXPECT_EQ(toString(ImageBlock::EngineType::huoshan), "EngineType.huoshan");
    EXPECT_EQ(enumFromName(std::string_view("huoshan"), ImageBlock::EngineType::stepfun), ImageBlock::EngineType::huoshan);

    const auto values = enumValues<TaskStatus>();
    ASSERT_EQ(values.size(), 7u);
    EXPECT_EQ(values[0], TaskStatus::scheduled);
    EXPECT_EQ(values[1], TaskStatus::inProgress);
    EXPECT_EQ(values[6], TaskStatus::cancelled);
}

TEST(Enums, ReadFromJsonMembers)
{
    const Json obj = Json::parse(R"({"status": "completed", "type": "nope", "empty": null, "num": 3})");
    // fallback even for an absent member
    EXPECT_EQ(readEnum(obj, "status", TaskStatus::scheduled), TaskStatus::completed);
    EXPECT_EQ(readEnum(obj, "missing", TaskStatus::scheduled), TaskStatus::scheduled);
    EXPECT_EQ(readEnum(obj, "num", TaskStatus::scheduled), TaskStatus::scheduled);

    // absent gives no value, a miss the fallback
    EXPECT_TRUE(readNullableEnum(obj, "missing", TaskType::other).isNull());
    EXPECT_TRUE(readNullableEnum(obj, "empty", TaskType::other).isNull());
    // "nope" is present but unknown, so the result is the fallback and not null.
    EXPECT_EQ(readNullableEnum(obj, "type", TaskType::other), Nullable<TaskType>(TaskType::other));
    EXPECT_EQ(readNullableEnum(Json{{"type", "design"}}, "type", TaskType::other), Nullable<TaskType>(TaskType::design));
    EXPECT_EQ(toString(readNullableEnum(obj, "missing", TaskType::other)), "null");

    EXPECT_TRUE(enumFromNullableName(Nullable<QString>(), TaskType::other).isNull());
    EXPECT_EQ(*enumFromNullableName(Nullable<QString>(QString("research")), TaskType::other), TaskType::research);
}

} // namespace
} // namespace mofan
