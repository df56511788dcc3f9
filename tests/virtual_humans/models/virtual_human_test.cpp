// Reading and writing virtual humans: the strict persona, the lenient
// profile, the memory dataset and the domains they carry.
#include "virtual_humans/models/virtual_human.h"

#include "core/clock/fake_clock.h"
#include "records/json_read.h"
#include "support/kit_test_util.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Reads virtual humans from JSON text and writes them back, comparing whole values where it can.
// The tests show two levels of strictness: a wrong kind in the persona's own keys or in a profile
// section throws, while a wrong scalar inside a section is converted or defaulted. They then cover
// the fields a round trip loses, and the clock that fills in missing memory times.
Json parse(const char* text)
{
    return Json::parse(text);
}

// The fake clock makes "now" a fixed value, which the test of a memory without times compares
// exactly.
class VirtualHumanJsonTest : public test::WithFakeClock {};

} // namespace

TEST_F(VirtualHumanJsonTest, AnIdAloneReadsAsTheEmptyPersonaWithThatId)
{
    const VirtualHuman human = virtualHumanFromJson(parse(R"({"id":"x"})"));
    // emptyVirtualHuman() is the baseline for every default, so a new field needs the same default
    // there and in the reader.
    VirtualHuman expected = emptyVirtualHuman();
    expected.id = "x";
    EXPECT_EQ(human, expected);
    EXPECT_EQ(human.property, emptyVirtualHumanProfile());
    EXPECT_FALSE(human.memory.hasValue());
    EXPECT_TRUE(human.domains.isEmpty());
    EXPECT_EQ(human.name, "");
    EXPECT_EQ(human.age, 0);
}

TEST_F(VirtualHumanJsonTest, ValuesOfTheWrongKindFailTheWholePersona)
{
    // Most cases spoil one key and leave the id valid, so the throw comes from that key. Inside
    // property, a section or list of the wrong shape fails, such as career as text or siblings as
    // 3. Property given as text must itself parse to an object, so the empty text fails as well.
    const std::vector<const char*> cases = {
        R"({"id":"x","age":30.5})",
        R"({"id":"x","age":"30"})",
        R"({"id":7})",
        R"({"id":"x","width":1.5})",
        R"({"id":"x","property":""})",
        R"({"id":"x","property":"not json"})",
        R"({"id":"x","property":[]})",
        R"({"id":"x","property":{"basic_info":{"tags":"a,b"}}})",
        R"({"id":"x","property":{"family_background":{"siblings":3}}})",
        R"({"id":"x","property":{"career":"engineer"}})",
        R"({"id":"x","property":{"key_events":[1]}})",
        R"({"id":"x","property":{"future_plans":"a"}})",
        R"({"id":"x","property":{"extra_attributes":[]}})",
        R"({"id":"x","memory":"[]"})",
        R"({"id":"x","memory":{"dataset_id":5}})",
        R"({"id":"x","memory":{"created_at":"yesterday"}})",
        R"({"id":"x","domains":{}})",
        R"({"id":"x","domains":["科技"]})",
        R"({"id":"x","domains":[{"name":7}]})",
        R"(["x"])",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(virtualHumanFromJson(parse(text)), JsonReadError);
    }
}

TEST_F(VirtualHumanJsonTest, TheProfileIsReadLeniently)
{
    // Sections and lists have the right shape here and only the values inside are odd, which is
    // the line between this test and the failing cases above.
    const VirtualHuman human = virtualHumanFromJson(parse(R"({"id":"x","property":{
        "basic_info": {"age": "30", "name": 170, "full_name": null, "tags": ["a", 2]},
        "appearance": {"height_cm": 170, "body_type": true},
        "family_background": {"siblings": ["a", null], "father_age": 61.5, "mother_age": 58},
        "education": null,
        "key_events": [null, {"title": "毕业", "year": "1990"}, {"year": 2001}],
        "future_plans": ["a", null, 3],
        "extra_attributes": {"z": [1, null], "a": {"k": "v"}}
    }})"));
    const VirtualHumanProfile& p = human.property;
    EXPECT_EQ(p.basicInfo.age, 0) << "a text is no integer";
    // Text fields take other scalars as their text, so 170 becomes "170" and true becomes "true",
    // while null becomes empty text.
    EXPECT_EQ(p.basicInfo.name, "170");
    EXPECT_EQ(p.basicInfo.fullName, "");
    EXPECT_EQ(p.basicInfo.tags, QStringList({"a", "2"}));
    EXPECT_EQ(p.appearance.heightCm, 170.0);
    EXPECT_EQ(p.appearance.bodyType, "true");
    // A null inside siblings becomes the word null, but the same null inside future_plans below
    // becomes empty text. The two lists follow different rules.
    EXPECT_EQ(p.familyBackground.siblings, QStringList({"a", "null"}));
    EXPECT_EQ(p.familyBackground.fatherAge, 0) << "a real is no integer";
    EXPECT_EQ(p.familyBackground.motherAge, 58);
    EXPECT_EQ(p.education, ProfileEducation{});
    ASSERT_EQ(p.keyEvents.size(), 3);
    // A null event is kept as an empty one, so the later events keep their positions.
    EXPECT_EQ(p.keyEvents[0], ProfileKeyEvent{});
    EXPECT_EQ(p.keyEvents[1].title, "毕业");
    EXPECT_EQ(p.keyEvents[1].year, 0);
    EXPECT_EQ(p.keyEvents[2].year, 2001);
    EXPECT_EQ(p.futurePlans, QStringList({"a", "", "3"}));
    // The keys come out as z then a, the order in which they were sent, not sorted.
    EXPECT_EQ(toString(p.extraAttributes), "{z: [1, null], a: {k: v}}");
}

TEST_F(VirtualHumanJsonTest, AProfileGivenAsJsonTextReadsAsTheObjectItself)
{
    const char* profile = R"({"basic_info":{"name":"小帆","tags":["科技"]},"key_events":[{"title":"t","year":3}]})";
    Json asText = parse(R"({"id":"x"})");
    // Assigning the C string stores the profile as a JSON string, which the reader has to parse a
    // second time. The next object holds the same profile as a real JSON object.
    asText["property"] = profile;
    Json asObject = parse(R"({"id":"x"})");
    asObject["property"] = parse(profile);
    Json asNull = parse(R"({"id":"x","property":null})");

    EXPECT_EQ(virtualHumanFromJson(asText), virtualHumanFromJson(asObject));
    EXPECT_EQ(virtualHumanFromJson(asText).property.basicInfo.name, "小帆");
    EXPECT_EQ(virtualHumanFromJson(asNull).property, emptyVirtualHumanProfile());
}

TEST_F(VirtualHumanJsonTest, HeightStaysARealWhenWrittenBack)
{
    const VirtualHuman human = virtualHumanFromJson(parse(R"({"id":"x","property":{"appearance":{"height_cm":170}}})"));
    EXPECT_EQ(toString(human.property.appearance.heightCm), "170.0");
    const std::string written = jsonToText(virtualHumanToJson(human)).toStdString();
    // The text is searched because 170 and 170.0 compare equal as numbers; only the written form
    // shows that the real was kept.
    EXPECT_NE(written.find(R"("height_cm":170.0)"), std::string::npos) << written;
}

TEST_F(VirtualHumanJsonTest, WritingKeepsWhatTheFormsSendAndDropsTheRest)
{
    // Every persona key is filled, so a key missing from the written form was dropped by the
    // writer and not merely empty in the source.
    const Json source = parse(R"({
        "id": "vh-9", "owner_id": "u-1", "width": 300, "height": 200, "name": "小帆", "title": "科技博主",
        "hint_text": "你好", "animation": "assets/images/lottie/ai_virtual_mysterious.json", "dialogue": "简介",
        "personality": "幽默", "sex": "男", "age": 30,
        "property": {"basic_info": {"age": 30, "tags": ["a"]}, "extra_attributes": {"k": 1}},
        "memory": {"id": 1, "user_id": "u-1", "virtual_human_id": "vh-9", "dataset_id": "ds",
                   "created_at": "2024-05-01T00:00:00Z", "updated_at": "2024-05-02 08:00:00"},
        "domains": [{"id": 7, "name": "科技", "created_at": "2024-05-01T00:00:00Z",
                     "updated_at": "2024-05-01T00:00:00Z"}]
    })");
    const VirtualHuman human = virtualHumanFromJson(source);
    const Json written = virtualHumanToJson(human);

    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items())
        keys.push_back(key);
    // Owner, size, sex and age are not written, and domains goes out as creation_domains. The
    // comparison also fixes the order of the keys.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "title", "hint_text", "animation", "dialogue", "personality",
                                              "property", "memory", "creation_domains"}));
    ASSERT_EQ(written["creation_domains"].size(), 1u);
    // The numeric id 7 was read as text and goes out as the string "7".
    EXPECT_EQ(written["creation_domains"][0]["id"], "7");
    // The UTC mark survives and milliseconds are added. The next time came without a zone and is
    // written without one, so it is not turned into UTC.
    EXPECT_EQ(written["memory"]["created_at"], "2024-05-01T00:00:00.000Z");
    EXPECT_EQ(written["memory"]["updated_at"], "2024-05-02T08:00:00.000");

    // Reading the written form back separates what survives a round trip from what returns to its
    // default.
    const VirtualHuman again = virtualHumanFromJson(written);
    EXPECT_EQ(again.id, human.id);
    EXPECT_EQ(again.name, human.name);
    EXPECT_EQ(again.title, human.title);
    EXPECT_EQ(again.hintText, human.hintText);
    EXPECT_EQ(again.animation, human.animation);
    EXPECT_EQ(again.dialogue, human.dialogue);
    EXPECT_EQ(again.personality, human.personality);
    EXPECT_EQ(again.property, human.property);
    EXPECT_EQ(again.memory, human.memory);
    EXPECT_EQ(again.ownerId, "");
    EXPECT_EQ(again.width, 0);
    EXPECT_EQ(again.height, 0);
    EXPECT_EQ(again.sex, "");
    EXPECT_EQ(again.age, 0);
    // The reader looks for domains and the writer emits creation_domains, so written output read
    // back has no domains even though the source had one.
    EXPECT_TRUE(again.domains.isEmpty()) << "domains go out under another key";
}

TEST_F(VirtualHumanJsonTest, AMemoryWithoutTimesTakesTheTimeOfReading)
{
    // The memory arrives as JSON text holding an object. The "[]" among the failing cases shows
    // that text holding a list is refused.
    const VirtualHuman human = virtualHumanFromJson(parse(R"({"id":"x","memory":"{\"id\":3,\"dataset_id\":\"d\"}"})"));
    ASSERT_TRUE(human.memory.hasValue());
    EXPECT_EQ(human.memory->id, "3");
    EXPECT_EQ(human.memory->datasetId, "d");
    EXPECT_EQ(human.memory->createdAt, clock->now());
    EXPECT_EQ(human.memory->updatedAt, clock->now());
}

TEST_F(VirtualHumanJsonTest, ALoadedPersonaIsFoundByIdElseTheEmptyOne)
{
    const QList<VirtualHuman> humans = {virtualHumanFromJson(parse(R"({"id":"a","name":"甲"})")),
                                        virtualHumanFromJson(parse(R"({"id":"b","name":"乙"})"))};
    EXPECT_EQ(virtualHumanById(humans, "b").name, "乙");
    // An unknown id gives the empty persona, so a caller tells a miss by comparing the value or
    // its id.
    EXPECT_EQ(virtualHumanById(humans, "c"), emptyVirtualHuman());
}
