// A stored run's events as its views read them from raw_response, and the
// cost line under a finished answer.
#include "instant_creation/output/models/response_record.h"

#include "support/console_capture.h"

#include "records/json.h"

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

// The id r7 returns in the console lines that the tests compare, so changing it here means
// changing it there.
TDWIMAiCardCallRecord responseRecordOf(const std::string& raw)
{
    TDWIMAiCardCallRecord record;
    record.id = QStringLiteral("r7");
    record.rawResponse = QString::fromStdString(raw);
    return record;
}

// The task_id and created_at are given but not checked; the tests read only the text and the
// answer.
const std::string kResponseChunk = R"({"event":"text_chunk","task_id":"t","data":{"text":"写"}})";
const std::string kResponseMessage = R"({"event":"message","answer":"答","created_at":3})";

// The argument is pasted in as JSON text and not quoted, so it has to be valid JSON itself, such
// as {"a":"first"}.
std::string finishedWith(const std::string& outputs)
{
    return R"({"event":"workflow_finished","task_id":"t","data":{"outputs":)" + outputs
        + R"(,"created_at":1700000000,"finished_at":1700000001}})";
}

} // namespace

TEST(ResponseRecord, ReadsTheThreeKindsOfEventsInOrderAndSkipsTheRest)
{
    // Between the events that count stand a ping, a number, a string, null, an object without an
    // event and one whose event is null. These are passed over without failing the read, while an
    // event that is a number fails it, as the next test shows.
    const std::string raw = "[" + kResponseChunk + R"(,{"event":"ping"},3,"x",null,{"no":"event"},{"event":null},)"
        + kResponseMessage + "," + finishedWith(R"({"a":"first"})") + ","
        + R"({"event":"text_chunk","data":{"text":"作"}},)" + finishedWith(R"({"a":"later"})") + "]";
    const ResponseRecordEvents events = parseResponseRecord(responseRecordOf(raw));

    EXPECT_EQ(events.outcome, ResponseRecordRead::read);
    // The two chunks lie on both sides of the message and a finish, so each kind is gathered
    // across the whole array in its own order.
    ASSERT_EQ(events.textChunks.size(), 2);
    EXPECT_EQ(events.textChunks[0].data.text, QStringLiteral("写"));
    EXPECT_EQ(events.textChunks[1].data.text, QStringLiteral("作"));
    ASSERT_EQ(events.messages.size(), 1);
    EXPECT_EQ(events.messages[0].answer, QStringLiteral("答"));
    ASSERT_TRUE(events.finished);
    EXPECT_EQ(events.finished->data.outputs, (Json{{"a", "later"}})) << "the later workflow_finished counts";
}

TEST(ResponseRecord, WhatCannotBeReadSaysWhyOnTheConsole)
{
    // Besides the outcome, each case tells what the console must say; an empty line stands for
    // silence.
    struct Case {
        const char* name;
        std::string raw;
        ResponseRecordRead outcome;
        QString line; // after the record's id; empty: no line
    };
    // Empty text is no error and says nothing. An object or a number is valid JSON of the wrong
    // shape and has a fixed message. For the failed cases only the colon is expected, since the
    // rest is the text of the error itself.
    const Case cases[] = {
        {"empty", "", ResponseRecordRead::empty, {}},
        {"an object", "{}", ResponseRecordRead::notArray, QStringLiteral(": rawResponse is not a List after decoding.")},
        {"a number", "5", ResponseRecordRead::notArray, QStringLiteral(": rawResponse is not a List after decoding.")},
        {"cut off", "[", ResponseRecordRead::failed, QStringLiteral(": ")},
        {"an event name that is no text", R"([{"event":5}])", ResponseRecordRead::failed, QStringLiteral(": ")},
        {"a chunk whose data does not read", R"([{"event":"text_chunk","data":{"text":5}}])",
         ResponseRecordRead::failed, QStringLiteral(": ")},
        {"only pings", R"([{"event":"ping"},{"event":"ping"}])", ResponseRecordRead::read, {}},
        // Beyond 64 bits the slower reader takes the text; it reads the same.
        {"a huge number", "[" + kResponseMessage + R"(,{"event":"ping","n":123456789012345678901234567890}])",
         ResponseRecordRead::read, {}},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the lines of an earlier one are not counted again.
        ConsoleCapture console;
        const ResponseRecordEvents events = parseResponseRecord(responseRecordOf(c.raw));
        EXPECT_EQ(events.outcome, c.outcome) << c.name;
        // A failed read hands over nothing, not even events that came before the bad one.
        if (c.outcome != ResponseRecordRead::read) {
            EXPECT_TRUE(events.textChunks.isEmpty() && events.messages.isEmpty() && !events.finished) << c.name;
        }
        const QStringList lines = console.texts();
        if (c.line.isEmpty()) {
            EXPECT_TRUE(lines.isEmpty()) << c.name << ": " << lines.join('|').toStdString();
        } else {
            ASSERT_EQ(lines.size(), 1) << c.name;
            // Compared by its beginning, because the error text behind the colon is left open.
            EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Error parsing AIResponseView data for record r7") + c.line))
                << c.name << ": " << lines[0].toStdString();
        }
    }
    // The loop checks only the outcome of this text; here the message standing before the huge
    // number must have survived as well.
    const ResponseRecordEvents huge = parseResponseRecord(
        responseRecordOf("[" + kResponseMessage + R"(,{"event":"ping","n":123456789012345678901234567890}])"));
    EXPECT_EQ(huge.messages.size(), 1);
}

TEST(ResponseRecord, CostLineRoundsThePointsAndNamesTheCharactersOnlyWhenCounted)
{
    struct Case {
        qint64 chars;
        double power;
        const char* text;
        bool rules;
    };
    // Halves round away from zero: 2.5 gives 3, 3.5 gives 4 and -2.5 gives -3, while 0.49 gives 0.
    // The characters are named only above zero, so -3 reads like 0, and the rules flag goes with
    // them.
    const Case cases[] = {
        {0, 2.5, "（消耗 3 积分）", false},
        {1200, 10.4, "（1200 字，消耗 10 积分）", true},
        {1, 0.49, "（1 字，消耗 0 积分）", true},
        {-3, 3.5, "（消耗 4 积分）", false},
        {5, -2.5, "（5 字，消耗 -3 积分）", true},
    };
    for (const Case& c : cases) {
        const ResultCostLine line = resultCostLine(c.chars, c.power);
        EXPECT_EQ(line.text, QString::fromUtf8(c.text)) << c.chars;
        EXPECT_EQ(line.showsRules, c.rules) << c.chars;
    }
}
