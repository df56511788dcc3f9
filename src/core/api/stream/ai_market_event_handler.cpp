/*
 * Turns the text blocks of one card's run into stored and broadcast events and into calls on the
 * market sink. dispatchBlock sorts a block by its prefix, handleData parses an event's JSON, and
 * handle applies the rules of the render mode, ending in passOn, a task id for the market, or
 * finish. Once the reply is over the caller calls streamEnded, which finishes the run if nothing
 * did so before.
 */
#include "core/api/stream/ai_market_event_handler.h"

#include "core/api/stream/ai_market_event_sink.h"
#include "core/api/stream/tdwim_ai_card_call_record.h"
#include "records/json_parse.h"

#include <QDebug>

#include <utility>

namespace mofan {

AIMarketEventHandler::AIMarketEventHandler(AIMarketRenderMode mode, QString cardId)
    : mode_(mode), cardId_(std::move(cardId))
{
}

std::optional<AIMarketRenderMode> AIMarketEventHandler::renderModeFromName(QStringView name)
{
    if (name == u"completion")
        return AIMarketRenderMode::completion;
    if (name == u"longtext")
        return AIMarketRenderMode::longtext;
    if (name == u"workflow")
        return AIMarketRenderMode::workflow;
    return std::nullopt;
}

void AIMarketEventHandler::handle(const QString& event, const Json& object, AIMarketEventSink& market)
{
    switch (mode_) {
    case AIMarketRenderMode::completion:
        if (event == u"message") {
            if (auto message = tryParseWorkflowEvent<MessageEvent>(object)) {
                // Has to come before passOn, since the move takes the message's task id along.
                reportTaskId(message->taskId, market);
                passOn(std::move(*message));
            }
        } else if (event == u"message_end") {
            finish(market);
        }
        break;
    case AIMarketRenderMode::longtext:
        if (event == u"text_chunk") {
            if (auto chunk = tryParseWorkflowEvent<TextChunkEvent>(object)) {
                reportTaskId(chunk->taskId, market);
                passOn(std::move(*chunk));
            }
        } else if (event == u"workflow_finished") {
            finish(market);
        }
        break;
    case AIMarketRenderMode::workflow:
        // Chunks report no task id in this mode; the id comes from workflow_started.
        if (event == u"text_chunk") {
            if (auto chunk = tryParseWorkflowEvent<TextChunkEvent>(object))
                passOn(std::move(*chunk));
        } else if (event == u"workflow_started") {
            ParsedWorkflowEvent parsed = parseWorkflowEvent(object);
            const auto* started = std::get_if<WorkflowEvent>(&parsed);
            // Two checks: the parse may give something other than a WorkflowEvent, or a
            // WorkflowEvent of another kind.
            if (!started || !std::holds_alternative<WorkflowStartedEvent>(*started))
                throw WorkflowEventReadError("not a workflow_started event: " + object.dump());
            // Sent for every workflow_started, even with the id told before.
            taskId_ = std::get<WorkflowStartedEvent>(*started).taskId;
            market.setTaskId(cardId_, taskId_);
        } else if (event == u"workflow_finished") {
            finish(market);
        }
        break;
    }
}

void AIMarketEventHandler::handleData(QStringView json, AIMarketEventSink& market)
{
    try {
        const Json object = parseJsonText(json.toUtf8());
        if (!object.is_object())
            throw WorkflowEventReadError("the event is not a JSON object: " + object.dump());
        const auto name = object.find("event");
        // A missing or non-text "event" leaves the name empty, which matches no branch of handle,
        // so the object is ignored.
        QString event;
        if (name != object.end() && name->is_string())
            event = QString::fromStdString(name->get_ref<const std::string&>());
        handle(event, object, market);
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("解析流数据失败: ") + QString::fromUtf8(e.what());
        finish(market);
    }
}

std::optional<QString> AIMarketEventHandler::dispatchBlock(QStringView block, AIMarketEventSink& market)
{
    // finished_ stays as it is here, so after an error block streamEnded still marks an unfinished
    // run completed.
    if (block.startsWith(u"Err:")) {
        market.setConversationLoading(cardId_, false);
        return block.mid(4).trimmed().toString();
    }
    // Each mid() skips its prefix's length: "data: {}" loses 5 characters and the trim leaves
    // "{}".
    if (block.startsWith(u"data:"))
        handleData(block.mid(5).trimmed(), market);
    else if (block.startsWith(u"CallRecord:"))
        handleCallRecord(block.mid(11).trimmed(), market);
    return std::nullopt;
}

void AIMarketEventHandler::handleCallRecord(QStringView json, AIMarketEventSink& market)
{
    Json object;
    try {
        object = parseJsonText(json.toUtf8());
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("解析CallRecord失败: ") + QString::fromUtf8(e.what());
        return;
    }
    TDWIMAiCardCallRecord record;
    try {
        record = callRecordFromJson(object);
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("处理CallRecord事件失败: ") + QString::fromUtf8(e.what());
        return;
    }
    qDebug().noquote() << QStringLiteral("任务结束，返回 Record ") + record.id
            + QStringLiteral(", 更新 CurrentConversation 会话对象");
    // Stands outside both try blocks, so what the market throws reaches the caller, whereas
    // handleData catches it.
    market.addCurrentConversation(cardId_, record);
}

void AIMarketEventHandler::streamEnded(AIMarketEventSink& market)
{
    if (!finished_)
        finish(market);
}

Subscription AIMarketEventHandler::listen(std::function<void(const WorkflowEvent&)> listener)
{
    return stream_.listen(std::move(listener));
}

void AIMarketEventHandler::passOn(WorkflowEvent event)
{
    // After close() an event is neither stored nor broadcast, but task ids and the end of the run
    // still reach the market.
    if (closed_)
        return;
    // Stored before the broadcast, so events() already holds the event when emit is called.
    events_.push_back(event);
    stream_.emit(event);
}

void AIMarketEventHandler::reportTaskId(const QString& taskId, AIMarketEventSink& market)
{
    // Ids t1, t1, t2 in a row make two setTaskId calls. An empty id equals the initial taskId_, so
    // it is not reported first.
    if (taskId == taskId_)
        return;
    taskId_ = taskId;
    market.setTaskId(cardId_, taskId_);
}

void AIMarketEventHandler::finish(AIMarketEventSink& market)
{
    // Only streamEnded looks at this flag; a second finishing event tells the market again.
    finished_ = true;
    market.setConversationLoading(cardId_, false);
    market.setConversationCompleted(cardId_, true);
}

} // namespace mofan
