/*
 * Checks how workflow events are read from JSON, told apart by their event member, and written
 * back. There are two readers, one for a Json value and one straight from text; parse runs both on
 * the same input and demands the same event or the same error message. A result is a variant:
 * either a WorkflowEvent, itself a variant of the event records, or a QString for an unknown
 * event. Bad data raises WorkflowEventReadError, which tryParseWorkflowEvent turns into a printed
 * line and no value.
 */
#include "core/api/stream/workflow_event.h"

#include "support/console_capture.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <string>
#include <vector>

using namespace mofan;
using mofan::test::ConsoleCapture;

namespace {

QDateTime at(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds);
}

// Read from a Json value; reading the text straight into the record must
// give the same event, or fail with the same message.
ParsedWorkflowEvent parse(const char* json)
{
    // Stays empty when the text reader fails; textError then holds its message for the comparison
    // below.
    std::optional<ParsedWorkflowEvent> fromText;
    std::string textError;
    try {
        fromText = parseWorkflowEventText(QString::fromUtf8(json));
    } catch (const WorkflowEventReadError& e) {
        textError = e.what();
    }
    try {
        // Json::parse reports broken JSON with an exception of its own that is not caught here, so
        // callers may pass only well-formed text. Broken text is tested through
        // parseWorkflowEventText alone.
        ParsedWorkflowEvent fromValue = parseWorkflowEvent(Json::parse(json));
        // fromText is tested first, so a failed text reading is reported instead of an empty
        // optional being read.
        EXPECT_TRUE(fromText && *fromText == fromValue) << json << " read from text: " << textError;
        return fromValue;
    } catch (const WorkflowEventReadError& e) {
        EXPECT_FALSE(fromText) << json;
        EXPECT_EQ(textError, e.what()) << json;
        // Passed on so that callers can expect the exception; by then the checks above have
        // recorded any difference between the readers.
        throw;
    }
}

WorkflowEvent parseEvent(const char* json)
{
    ParsedWorkflowEvent parsed = parse(json);
    // ADD_FAILURE does not end the function: it records the text, then std::get throws
    // std::bad_variant_access and ends the test.
    if (auto* text = std::get_if<QString>(&parsed))
        ADD_FAILURE() << "not an event: " << text->toStdString();
    return std::get<WorkflowEvent>(parsed);
}

struct EventCase {
    const char* name;
    const char* json;
    // Comparing variants checks the kind of event as well as its members.
    WorkflowEvent expected;
};

TEST(WorkflowEvent, ReadsEveryEventWithAllMembers)
{
    // The expected records follow the member order of their structs, which differs: TextChunkEvent
    // starts with the event name, WorkflowStartedEvent with the task id. The created_at of message
    // and message_end stays a plain number, while the other times become QDateTime. An integer
    // elapsed_time of 3 reads as 3.0.
    const std::vector<EventCase> cases = {
        {"workflow_started",
         R"({"event":"workflow_started","task_id":"t1","workflow_run_id":"r1",
             "data":{"id":"d1","workflow_id":"w1","sequence_number":7,"created_at":1700000000}})",
         WorkflowStartedEvent{"t1", "r1", "workflow_started", {"d1", "w1", 7, at(1700000000)}}},
        {"node_started",
         R"({"event":"node_started","task_id":"t1","workflow_run_id":"r1",
             "data":{"id":"n1","node_id":"llm","node_type":"llm","title":"写作","index":2,
                     "predecessor_node_id":"start","inputs":[{"a":1},{}],"created_at":1700000001}})",
         NodeStartedEvent{"t1", "r1", "node_started",
                          {"n1", "llm", "llm", QStringLiteral("写作"), 2, "start",
                           {Json{{"a", 1}}, Json::object()}, at(1700000001)}}},
        {"node_finished",
         R"({"event":"node_finished","task_id":"t1","workflow_run_id":"r1",
             "data":{"id":"n1","node_id":"llm","index":2,"predecessor_node_id":"start","inputs":[{"q":"x"}],
                     "process_data":[1,2],"outputs":{"text":"ok"},"status":"succeeded","error":"",
                     "elapsed_time":3,"execution_metadata":{"total_tokens":42,"total_price":"0.002","currency":"USD"},
                     "created_at":1700000002}})",
         NodeFinishedEvent{"t1", "r1", "node_finished",
                           {"n1", "llm", 2, "start", {Json{{"q", "x"}}}, Json::array({1, 2}), Json{{"text", "ok"}},
                            "succeeded", "", 3.0, {42, "0.002", "USD"}, at(1700000002)}}},
        {"text_chunk",
         R"({"event":"text_chunk","workflow_run_id":"r1","task_id":"t1","data":{"text":"你好"}})",
         TextChunkEvent{"text_chunk", "r1", "t1", {QStringLiteral("你好")}}},
        {"workflow_finished",
         R"({"event":"workflow_finished","task_id":"t1","workflow_run_id":"r1",
             "data":{"id":"d1","workflow_id":"w1","status":"succeeded","outputs":{"answer":"a"},"error":"",
                     "elapsed_time":1.25,"total_tokens":100,"total_steps":4,
                     "created_at":1700000000,"finished_at":1700000009}})",
         WorkflowFinishedEvent{"t1", "r1", "workflow_finished",
                               {"d1", "w1", "succeeded", Json{{"answer", "a"}}, "", 1.25, 100, 4, at(1700000000),
                                at(1700000009)}}},
        {"ping", R"({"event":"ping","timestamp":1700000005})", PingEvent{"ping", at(1700000005)}},
        {"message",
         R"({"event":"message","message_id":"m1","created_at":1700000000,"task_id":"t1","id":"i1","answer":"答"})",
         MessageEvent{"message", "m1", 1700000000, "t1", "i1", QStringLiteral("答")}},
        {"message_end",
         R"({"event":"message_end","message_id":"m1","created_at":1700000000,"task_id":"t1","id":"i1",
             "metadata":{"usage":{"prompt_tokens":10,"prompt_unit_price":"0.001","prompt_price_unit":"0.001",
               "prompt_price":"0.01","completion_tokens":20,"completion_unit_price":"0.002",
               "completion_price_unit":"0.001","completion_price":"0.04","total_tokens":30,"total_price":"0.05",
               "currency":"RMB","latency":0.5}}})",
         MessageEndEvent{"message_end", "m1", 1700000000, "t1", "i1",
                         {{10, "0.001", "0.001", "0.01", 20, "0.002", "0.001", "0.04", 30, "0.05", "RMB", 0.5}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseEvent(c.json), c.expected) << c.name;
}

TEST(WorkflowEvent, AbsentMembersReadAsEmptyZeroOrEmptyObject)
{
    // A null member counts as absent, as task_id in message_end shows. The node and workflow
    // events carry their times because those have no default. In node_finished one bad element
    // empties the whole list: [{"a":1},2] reads as {}, so the good object is lost too. A missing
    // total_price reads as "0.0", not as an empty text.
    const std::vector<EventCase> cases = {
        {"text_chunk without data", R"({"event":"text_chunk"})", TextChunkEvent{"text_chunk", "", "", {""}}},
        {"message with nothing else", R"({"event":"message"})", MessageEvent{"message", "", 0, "", "", ""}},
        {"message_end without metadata", R"({"event":"message_end","task_id":null})",
         MessageEndEvent{"message_end", "", 0, "", "", {}}},
        {"node_started without inputs", R"({"event":"node_started","data":{"created_at":5}})",
         NodeStartedEvent{"", "", "node_started", {"", "", "", "", 0, "", {}, at(5)}}},
        {"node_finished: inputs not a list of objects, no metadata",
         R"({"event":"node_finished","data":{"inputs":[{"a":1},2],"created_at":5}})",
         NodeFinishedEvent{"", "", "node_finished", {"", "", 0, "", {}, Json(), Json(), "", "", 0.0, {0, "0.0", ""}, at(5)}}},
        {"node_finished: inputs a text", R"({"event":"node_finished","data":{"inputs":"x","created_at":5}})",
         NodeFinishedEvent{"", "", "node_finished", {"", "", 0, "", {}, Json(), Json(), "", "", 0.0, {}, at(5)}}},
        {"workflow_finished with only times", R"({"event":"workflow_finished","data":{"created_at":1,"finished_at":2}})",
         WorkflowFinishedEvent{"", "", "workflow_finished", {"", "", "", Json(), "", 0.0, 0, 0, at(1), at(2)}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseEvent(c.json), c.expected) << c.name;
}

TEST(WorkflowEvent, MissingTimesAndWrongTypesFailTheReading)
{
    // A wrong type is an error even where absence is allowed: message may lack created_at and then
    // reads 0, but 1.5 or "1" fails. Inputs that are not a list of objects fail for node_started,
    // while node_finished reads them as empty. Numbers in quotes are not converted, nor is a
    // total_price of 0.5 turned into text.
    const std::vector<const char*> cases = {
        R"({"event":"ping"})",
        R"({"event":"ping","timestamp":"1700000000"})",
        R"({"event":"workflow_started","task_id":"t"})", // data absent: no created_at
        R"({"event":"workflow_started","data":{"sequence_number":"1","created_at":1}})",
        R"({"event":"workflow_finished","data":{"created_at":1}})",
        R"({"event":"text_chunk","task_id":5})",
        R"({"event":"text_chunk","data":"text"})",
        R"({"event":"text_chunk","data":{"text":["a"]}})",
        R"({"event":"message","created_at":1.5})",
        R"({"event":"message","created_at":"1"})",
        R"({"event":"message_end","metadata":{"usage":{"latency":"fast"}}})",
        R"({"event":"node_started","data":{"inputs":{"a":1},"created_at":1}})",
        R"({"event":"node_started","data":{"inputs":[1],"created_at":1}})",
        R"({"event":"node_finished","data":{"elapsed_time":"1","created_at":1}})",
        R"({"event":"node_finished","data":{"execution_metadata":{"total_price":0.5},"created_at":1}})",
        R"(["event","ping"])",
    };
    for (const char* json : cases)
        EXPECT_THROW(parse(json), WorkflowEventReadError) << json;
}

TEST(WorkflowEvent, TextReadingGivesOnlyItsOwnError)
{
    // These texts go to the text reader alone. The nesting limit holds for the whole text and also
    // for the 600 brackets inside outputs, a member that takes free JSON. 1e400 is larger than a
    // double can hold. 18446744073709551615 is 2^64-1, which fits an unsigned 64-bit integer but
    // not the signed one that holds seconds.
    const std::vector<std::pair<QString, std::string>> cases = {
        {"{\"event\":", "invalid JSON: "},
        {QString(100'000, u'[') + QString(100'000, u']'), "JSON nested deeper than 512 levels"},
        {QStringLiteral(R"({"event":"node_finished","data":{"created_at":1,"outputs":)") + QString(600, u'[')
             + QString(600, u']') + QStringLiteral("}}"),
         "JSON nested deeper than 512 levels"},
        {R"({"event":"ping","timestamp":1e400})", "number beyond the range of a real: 1e400"},
        {R"({"event":"ping","timestamp":18446744073709551615})", R"(JSON member "timestamp" is not an integer)"},
        // An integer beyond 64 bits takes the slower reader, with the same rules.
        {R"({"event":"ping","timestamp":123456789012345678901234567890})", R"(JSON member "timestamp" is not an integer)"},
    };
    for (const auto& [text, message] : cases) {
        // Caught by hand because the message matters. An exception of another type is not caught
        // and fails the test.
        try {
            parseWorkflowEventText(text);
            ADD_FAILURE() << message << ": read";
        } catch (const WorkflowEventReadError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(message)) << e.what();
        }
    }
    // Of a repeated key the last value counts, as in a Json value.
    const auto chunk = parseWorkflowEventText(uR"({"event":"text_chunk","data":{"text":"a","text":"b"}})");
    EXPECT_EQ(std::get<TextChunkEvent>(std::get<WorkflowEvent>(chunk)).data.text, "b");
}

TEST(WorkflowEvent, UnknownEventGivesText)
{
    // An unknown event is no error but a text result. A string is shown without quotes, a missing
    // member as null and a number as its digits. Names are case-sensitive, so Ping is unknown.
    const std::vector<std::pair<const char*, QString>> cases = {
        {R"({"event":"foo"})", "Unknown event: foo\n"},
        {R"({"task_id":"t"})", "Unknown event: null\n"},
        {R"({"event":3})", "Unknown event: 3\n"},
        {R"({"event":"Ping","timestamp":1})", "Unknown event: Ping\n"},
    };
    for (const auto& [json, text] : cases) {
        ParsedWorkflowEvent parsed = parse(json);
        ASSERT_TRUE(std::holds_alternative<QString>(parsed)) << json;
        EXPECT_EQ(std::get<QString>(parsed), text);
    }
}

TEST(WorkflowEvent, TryParseGivesOnlyTheExpectedTypeAndPrintsWhy)
{
    // Must be alive before the calls, as it collects what they print.
    ConsoleCapture console;
    const auto chunk = tryParseWorkflowEvent<TextChunkEvent>(Json::parse(R"({"event":"text_chunk","data":{"text":"a"}})"));
    ASSERT_TRUE(chunk);
    EXPECT_EQ(chunk->data.text, "a");
    EXPECT_TRUE(console.texts().isEmpty());

    // The first value is a valid event, but not the MessageEvent asked for in the loop; that too
    // gives no value and one printed line, with no exception.
    const std::vector<Json> failing = {
        Json::parse(R"({"event":"text_chunk","data":{"text":"a"}})"), // another type
        Json::parse(R"({"event":"foo"})"),                           // unknown
        Json::parse(R"({"event":"message","answer":1})"),            // reading error
        Json("message"),                                             // no object
    };
    for (const Json& value : failing) {
        // Without this, the lines of earlier values would count towards the single line expected.
        console.clear();
        EXPECT_FALSE(tryParseWorkflowEvent<MessageEvent>(value)) << value.dump();
        const QStringList printed = console.texts();
        ASSERT_EQ(printed.size(), 1) << value.dump();
        EXPECT_TRUE(printed.front().startsWith(QStringLiteral("解析事件失败: "))) << printed.front().toStdString();
    }
}

TEST(WorkflowEvent, MessageRecordsWriteTheirKeysInTableOrder)
{
    const MessageEvent message{"message", "m1", 3, "t1", "i1", "a"};
    EXPECT_EQ(message.toJson().dump(),
              R"({"event":"message","message_id":"m1","created_at":3,"task_id":"t1","id":"i1","answer":"a"})");
    // The outer braces are the metadata, the inner ones its usage.
    const MessageEndEvent end{"message_end", "m1", 3, "t1", "i1", {{1, "a", "b", "c", 2, "d", "e", "f", 3, "g", "h", 1.0}}};
    EXPECT_EQ(end.toJson().dump(),
              R"({"event":"message_end","message_id":"m1","created_at":3,"task_id":"t1","id":"i1",)"
              R"("metadata":{"usage":{"prompt_tokens":1,"prompt_unit_price":"a","prompt_price_unit":"b",)"
              R"("prompt_price":"c","completion_tokens":2,"completion_unit_price":"d","completion_price_unit":"e",)"
              R"("completion_price":"f","total_tokens":3,"total_price":"g","currency":"h","latency":1.0}}})");
    // Reading the written form gives the record back.
    EXPECT_EQ(parseEvent(end.toJson().dump().c_str()), WorkflowEvent(end));
}

} // namespace
