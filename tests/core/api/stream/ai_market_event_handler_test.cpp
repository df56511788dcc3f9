/*
 * Feeds AIMarketEventHandler the blocks of a streamed AI answer and compares three outputs: the
 * calls made on the market sink, the events passed to listeners and kept in events(), and the
 * console lines about failures. Text enters through dispatchBlock, which goes by the block's
 * prefix, or through handleData, which takes the JSON alone. The render mode and card id are fixed
 * when a handler is made, while the sink comes with each call. The mode decides which events give
 * the task id and which are passed on. A run ends by switching loading off and then marking the
 * conversation completed.
 */
#include "core/api/stream/ai_market_event_handler.h"
#include "core/api/stream/ai_market_event_sink.h"
#include "core/api/stream/tdwim_ai_card_call_record.h"

#include "support/console_capture.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <string>
#include <vector>

using namespace mofan;
using mofan::test::ConsoleCapture;

namespace {

// Stands in for the market's bloc: records the events in the printed form of
// AIMarketEvent.
class RecordingMarket : public AIMarketEventSink {
public:
    // The calls as text in the order they came, so one list comparison checks their number, order
    // and arguments.
    QStringList events;
    void setConversationCompleted(const QString& cardId, bool isCompleted) override
    {
        events << QStringLiteral("setConversationCompleted(%1, %2)").arg(cardId, isCompleted ? "true" : "false");
    }
    void setConversationLoading(const QString& cardId, bool isLoading) override
    {
        events << QStringLiteral("setConversationLoading(%1, %2)").arg(cardId, isLoading ? "true" : "false");
    }
    void setTaskId(const QString& cardId, const QString& taskId) override
    {
        events << QStringLiteral("setTaskId(%1, %2)").arg(cardId, taskId);
    }
    void addCurrentConversation(const QString& cardId, const TDWIMAiCardCallRecord& record) override
    {
        // Keeps only the id of the record, which is enough to tell which one arrived.
        events << QStringLiteral("addCurrentConversation(%1, %2)").arg(cardId, record.id);
    }
};

// The two calls that end a run, in this order. Where other calls come before them, the left side
// is spelled out as a QStringList, because a bare braced list cannot be an operand of +.
const QStringList finished = {"setConversationLoading(c1, false)", "setConversationCompleted(c1, true)"};

// Shows the text of the two kinds the cases expect to be passed on. Any other kind gives its type
// name, so one let through by mistake can be recognised in the failed comparison.
QString summary(const WorkflowEvent& event)
{
    if (auto* m = std::get_if<MessageEvent>(&event))
        return "message " + m->answer;
    if (auto* t = std::get_if<TextChunkEvent>(&event))
        return "text_chunk " + t->data.text;
    return workflowEventTypeName(event);
}

// One stream and its outcome. passedOn is checked twice, against what the listener heard and
// against what events() kept.
struct RunCase {
    const char* name;
    AIMarketRenderMode mode;
    std::vector<const char*> data; // the JSON of each "data:" block, in order
    QStringList marketEvents;
    QStringList passedOn;
};

// Completion mode passes on messages and takes task ids from them, longtext does both with text
// chunks, and workflow mode passes on chunks but takes the id from workflow_started. In completion
// a repeated id is told once: t1, t1, t2 gives two calls. Workflow mode tells w1 again at each
// start.
TEST(AIMarketEventHandler, SendsTheMarketEventsOfEachRenderMode)
{
    const char* msg1 = R"({"event":"message","task_id":"t1","answer":"a"})";
    const char* msg1b = R"({"event":"message","task_id":"t1","answer":"b"})";
    const char* msg2 = R"({"event":"message","task_id":"t2","answer":"c"})";
    const char* messageEnd = R"({"event":"message_end","task_id":"t2"})";
    const char* chunk1 = R"({"event":"text_chunk","task_id":"t1","data":{"text":"x"}})";
    const char* chunk1b = R"({"event":"text_chunk","task_id":"t1","data":{"text":"y"}})";
    // Its task id differs from those of the messages and chunks, so the expected setTaskId shows
    // which event the id was taken from.
    const char* started = R"({"event":"workflow_started","task_id":"w1","data":{"created_at":1}})";
    const char* wfFinished = R"({"event":"workflow_finished","task_id":"w1","data":{"created_at":1,"finished_at":2}})";
    const char* ping = R"({"event":"ping","timestamp":1})";
    const char* nodeStarted = R"({"event":"node_started","task_id":"t9","data":{"created_at":1}})";

    const std::vector<RunCase> cases = {
        {"completion: a repeated task id is told once",
         AIMarketRenderMode::completion,
         {ping, msg1, msg1b, chunk1, msg2, wfFinished, messageEnd},
         QStringList{"setTaskId(c1, t1)", "setTaskId(c1, t2)"} + finished,
         {"message a", "message b", "message c"}},
        {"completion: a message that cannot be read is skipped",
         AIMarketRenderMode::completion,
         {R"({"event":"message","task_id":7})", msg1},
         {"setTaskId(c1, t1)"},
         {"message a"}},
        {"longtext",
         AIMarketRenderMode::longtext,
         {started, chunk1, chunk1b, msg2, messageEnd, nodeStarted, wfFinished},
         QStringList{"setTaskId(c1, t1)"} + finished,
         {"text_chunk x", "text_chunk y"}},
        {"workflow: task id from every workflow_started, none from chunks",
         AIMarketRenderMode::workflow,
         {started, chunk1, started, msg1, chunk1b, messageEnd, wfFinished},
         QStringList{"setTaskId(c1, w1)", "setTaskId(c1, w1)"} + finished,
         {"text_chunk x", "text_chunk y"}},
        {"workflow: an unreadable workflow_started ends the run",
         AIMarketRenderMode::workflow,
         {R"({"event":"workflow_started","task_id":"w1"})"},
         finished,
         {}},
        {"any mode: a block that is no JSON ends the run",
         AIMarketRenderMode::longtext,
         {chunk1, "{not json"},
         QStringList{"setTaskId(c1, t1)"} + finished,
         {"text_chunk x"}},
    };
    for (const auto& c : cases) {
        ConsoleCapture console;
        RecordingMarket market;
        AIMarketEventHandler handler(c.mode, "c1");
        QStringList heard;
        auto subscription = handler.listen([&](const WorkflowEvent& e) { heard << summary(e); });
        for (const char* json : c.data)
            handler.handleData(QString::fromUtf8(json), market);
        EXPECT_EQ(market.events, c.marketEvents) << c.name;
        EXPECT_EQ(heard, c.passedOn) << c.name;
        QStringList kept;
        for (const auto& e : handler.events())
            kept << summary(e);
        EXPECT_EQ(kept, c.passedOn) << c.name;
    }
}

// The first block is JSON but no object, the second an event whose data has the wrong type, and
// each has its own prefix. The second is still read and reported after the first has failed.
TEST(AIMarketEventHandler, ReadingFailuresPrintTheirReason)
{
    ConsoleCapture console;
    RecordingMarket market;
    AIMarketEventHandler handler(AIMarketRenderMode::workflow, "c1");
    handler.handleData(u"[1,2]", market);
    handler.handleData(u"{\"event\":\"text_chunk\",\"data\":3}", market);
    const QStringList printed = console.texts();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed[0].startsWith(QStringLiteral("解析流数据失败: ")));
    EXPECT_TRUE(printed[1].startsWith(QStringLiteral("解析事件失败: ")));
    // Called directly, the reading error of workflow_started reaches the caller.
    EXPECT_THROW(handler.handle("workflow_started", Json::parse(R"({"event":"workflow_started"})"), market),
                 WorkflowEventReadError);
}

// Here handleData must report and finish, not throw. 18446744073709551615 is 2^64 - 1: it fits an
// unsigned 64-bit integer but exceeds the signed maximum of 9223372036854775807, so created_at
// counts as no integer. The deep nesting is refused even in "x", a member the event has no need
// of.
TEST(AIMarketEventHandler, HostileDataEndsTheRunWithItsReason)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {QString(100'000, u'[') + QString(100'000, u']'), "解析流数据失败: JSON nested deeper than 512 levels"},
        {QStringLiteral(R"({"event":"workflow_started","data":{"created_at":1,"x":)") + QString(100'000, u'[')
             + QString(100'000, u']') + QStringLiteral("}}"),
         "解析流数据失败: JSON nested deeper than 512 levels"},
        {R"({"event":"workflow_started","data":{"created_at":1e400}})",
         "解析流数据失败: number beyond the range of a real: 1e400"},
        {R"({"event":"workflow_started","data":{"created_at":18446744073709551615}})",
         "解析流数据失败: JSON member \"created_at\" is not an integer"},
    };
    for (const auto& [data, printed] : cases) {
        ConsoleCapture console;
        RecordingMarket market;
        AIMarketEventHandler handler(AIMarketRenderMode::workflow, "c1");
        handler.handleData(data, market);
        EXPECT_TRUE(handler.isFinished());
        // Joined with a bar, so that a second console line would break the comparison as well.
        EXPECT_EQ(console.texts().join(u'|').toStdString(), printed.toStdString());
    }
}

// A stream that stops after a chunk still gets the closing calls from streamEnded. After
// workflow_finished has made them, streamEnded must add nothing, or the market would be told
// twice.
TEST(AIMarketEventHandler, StreamEndFinishesOnlyARunThatDidNotFinish)
{
    const char* chunk = R"({"event":"text_chunk","task_id":"t1","data":{"text":"x"}})";
    const char* end = R"({"event":"workflow_finished","data":{"created_at":1,"finished_at":2}})";
    {
        RecordingMarket market;
        AIMarketEventHandler handler(AIMarketRenderMode::longtext, "c1");
        handler.handleData(QString::fromUtf8(chunk), market);
        handler.streamEnded(market);
        EXPECT_EQ(market.events, QStringList{"setTaskId(c1, t1)"} + finished);
    }
    {
        RecordingMarket market;
        AIMarketEventHandler handler(AIMarketRenderMode::longtext, "c1");
        handler.handleData(QString::fromUtf8(end), market);
        handler.streamEnded(market);
        EXPECT_EQ(market.events, finished);
    }
}

TEST(AIMarketEventHandler, BlocksAreReadByTheirPrefix)
{
    const std::string record =
        R"({"id":"r7","user_id":"u","card_id":"c1","status":"ok","theme":"t","like":0,"valid_generate_chars":3,)"
        R"("final_deduction_power":1.0,"raw_request":"{}","raw_response":"[]","created_at":"2024-05-01T08:00:00Z"})";
    struct BlockCase {
        std::string block;
        // What dispatchBlock returns: the trimmed text of an Err block, and nothing for the other
        // blocks.
        std::optional<QString> userMessage;
        QStringList marketEvents;
        QStringList printed; // the start of each console line
    };
    // Failures differ by prefix. Err switches loading off without marking completion, broken JSON
    // after data: ends the run, and a bad CallRecord is only printed, with one wording for text
    // that is no JSON and another for JSON that is no record. The space after the colon is
    // optional. An empty block or another prefix does nothing.
    const std::vector<BlockCase> cases = {
        {"Err:  boom ", QStringLiteral("boom"), {"setConversationLoading(c1, false)"}, {}},
        {R"(data: {"event":"message","task_id":"t1","answer":"a"})", {}, {"setTaskId(c1, t1)"}, {}},
        {"data:{", {}, finished, {"解析流数据失败: "}},
        {"CallRecord: " + record, {}, {"addCurrentConversation(c1, r7)"},
         {"任务结束，返回 Record r7, 更新 CurrentConversation 会话对象"}},
        {R"(CallRecord:{"id":"r8"})", {}, {}, {"处理CallRecord事件失败: "}},
        {"CallRecord:[1]", {}, {}, {"处理CallRecord事件失败: "}},
        {"CallRecord:{oops", {}, {}, {"解析CallRecord失败: "}},
        {"", {}, {}, {}},
        {"event: message", {}, {}, {}},
    };
    for (const BlockCase& c : cases) {
        ConsoleCapture console;
        RecordingMarket market;
        AIMarketEventHandler handler(AIMarketRenderMode::completion, "c1");
        EXPECT_EQ(handler.dispatchBlock(QString::fromStdString(c.block), market), c.userMessage) << c.block;
        EXPECT_EQ(market.events, c.marketEvents) << c.block;
        const QStringList printed = console.texts();
        // Stops here on a different count, as the loop indexes both lists with the same i.
        ASSERT_EQ(printed.size(), c.printed.size()) << c.block << ": " << printed.join('|').toStdString();
        for (qsizetype i = 0; i < printed.size(); ++i)
            EXPECT_TRUE(printed[i].startsWith(c.printed[i])) << printed[i].toStdString();
    }
}

// Closing cuts off the listeners and the kept events, but not the market: the task id of a message
// that comes later is still told.
TEST(AIMarketEventHandler, ClosedHandlerPassesNothingOn)
{
    RecordingMarket market;
    AIMarketEventHandler handler(AIMarketRenderMode::completion, "c1");
    int heard = 0;
    auto subscription = handler.listen([&](const WorkflowEvent&) { ++heard; });
    handler.close();
    handler.handleData(u"{\"event\":\"message\",\"task_id\":\"t1\"}", market);
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(handler.events().empty());
    EXPECT_EQ(market.events, QStringList{"setTaskId(c1, t1)"});
}

} // namespace
