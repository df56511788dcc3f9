/*
 * Checks reading, printing, comparing and writing of TDWIMAiCardCallRecord. fullRecord gives a
 * valid JSON object, and the tests change members of a fresh copy, so a failure points to the
 * changed member. Reading is strict about presence and type, but the counts accept fractions and
 * cut them off.
 */
#include "core/api/stream/tdwim_ai_card_call_record.h"

#include "records/json_read.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mofan;

namespace {

Json fullRecord()
{
    // The json delimiter is needed: the text (x)" contains the two characters that would end a
    // plain raw string.
    return Json::parse(R"json({"id":"r1","user_id":"u1","card_id":"c1","status":"success","theme":"春天",
        "like":1,"valid_generate_chars":120,"final_deduction_power":5,"raw_request":"{\"q\":1}",
        "raw_response":"答, 案: (x)","created_at":"2024-05-01T08:00:00Z"})json");
}

TEST(CallRecord, ReadsEveryMemberAndPrintsAllFields)
{
    const TDWIMAiCardCallRecord record = callRecordFromJson(fullRecord());
    // The power was read from the integer 5 and prints as 5.0. Texts are printed as they are, so
    // commas and colons inside them are not escaped.
    EXPECT_EQ(toString(record),
              QStringLiteral("TDWIMAiCardCallRecord(id: r1, userId: u1, cardId: c1, status: success, theme: 春天, "
                             "like: 1, validGenerateChars: 120, finalDeductionPower: 5.0, rawRequest: {\"q\":1}, "
                             "rawResponse: 答, 案: (x), createdAt: 2024-05-01T08:00:00Z)"));
}

TEST(CallRecord, CountsKeepTheIntegerPartOfAnyNumber)
{
    // -2.5 gives -2, so the fraction is cut off towards zero; rounding down would give -3.
    const std::vector<std::tuple<Json, qint64>> cases = {{3.9, 3}, {-2.5, -2}, {10.0, 10}, {7, 7}, {0.2, 0}};
    for (const auto& [number, expected] : cases) {
        Json json = fullRecord();
        json["like"] = number;
        json["valid_generate_chars"] = number;
        const auto record = callRecordFromJson(json);
        EXPECT_EQ(record.like, expected) << number.dump();
        EXPECT_EQ(record.validGenerateChars, expected) << number.dump();
    }
    Json json = fullRecord();
    json["final_deduction_power"] = 0.25;
    EXPECT_EQ(callRecordFromJson(json).finalDeductionPower, 0.25);
}

TEST(CallRecord, RejectsAMissingOrMistypedMember)
{
    const Json full = fullRecord();
    for (const auto& [key, value] : full.items()) {
        Json missing = fullRecord();
        missing.erase(key);
        EXPECT_THROW(callRecordFromJson(missing), JsonReadError) << key << " missing";
        Json null = fullRecord();
        null[key] = nullptr;
        EXPECT_THROW(callRecordFromJson(null), JsonReadError) << key << " null";
        Json mistyped = fullRecord();
        // Numbers in quotes are not converted: "1" for like is an error, just as 1 for theme is.
        mistyped[key] = value.is_string() ? Json(1) : Json("1");
        EXPECT_THROW(callRecordFromJson(mistyped), JsonReadError) << key << " mistyped";
    }
    EXPECT_THROW(callRecordFromJson(Json::array()), JsonReadError);
}

TEST(CallRecord, ZeroAndNegativeZeroPowerAreEqual)
{
    Json a = fullRecord();
    a["final_deduction_power"] = 0.0;
    Json b = fullRecord();
    b["final_deduction_power"] = -0.0;
    EXPECT_EQ(callRecordFromJson(a), callRecordFromJson(b));
    // The two zeros differ in their sign bit, so hashing the raw bits would break the rule that
    // equal records have equal hashes.
    EXPECT_EQ(qHash(callRecordFromJson(a)), qHash(callRecordFromJson(b)));
    b["theme"] = "夏天";
    EXPECT_NE(callRecordFromJson(a), callRecordFromJson(b));
}

} // namespace

TEST(CallRecord, WritesItsKeysInOrderAndReadsThemBack)
{
    const TDWIMAiCardCallRecord record = callRecordFromJson(fullRecord());
    const Json written = callRecordToJson(record);
    // Comparing the whole text makes the key order count, and the power must keep its .0.
    EXPECT_EQ(jsonToText(written),
              QStringLiteral(R"json({"id":"r1","user_id":"u1","card_id":"c1","status":"success","theme":"春天",)json"
                             R"json("like":1,"valid_generate_chars":120,"final_deduction_power":5.0,)json"
                             R"json("raw_request":"{\"q\":1}","raw_response":"答, 案: (x)",)json"
                             R"json("created_at":"2024-05-01T08:00:00Z"})json"));
    EXPECT_EQ(callRecordFromJson(written), record);
}
