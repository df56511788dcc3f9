/*
 * Asks the server at a fixed interval how an unfinished AI block's task stands, and writes the
 * outcome into the block's node once the task has ended. start() sets a periodic timer whose ticks
 * look the node up by id and launch pollUnfinishedAiNode(), a detached coroutine that posts the
 * request and drops the reply if polling was stopped meanwhile. A succeeded or stopped task goes
 * to applyAiTaskRecord(), a failed one to failPolledAiNode(); any other status waits for the next
 * tick. The timer holds poller and editor weakly, so polling keeps neither alive.
 */
#include "ai_editing/assistant/ai_task_poller.h"

#include "core/api/stream/tdwim_ai_card_call_record.h"
#include "core/api/stream/workflow_event.h"
#include "core/api/token_api_client.h"
#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "editor/ai/ai_assistant_node.h"
#include "editor/image/image_insertion.h"
#include "platform/editor/state/editor_state.h"
#include "records/json_parse.h"
#include "records/json_read.h"

#include <QDebug>

#include <exception>
#include <optional>
#include <stdexcept>

namespace mofan {

namespace {

void printAiPollLine(const QString& line)
{
    qDebug().noquote() << line;
}

QString aiPollErrorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// "<error kind>, <success>, <data>" of a reply.
QString aiPollReplyText(const Result<ApiResult>& reply)
{
    // The failure side is viewed as an ApiResult as well, so both outcomes print the same three
    // fields.
    const ApiResult& result = reply.isLeft() ? static_cast<const ApiResult&>(reply.failure()) : reply.value();
    const QString kind = result.kind.hasValue() ? enumName(*result.kind) : QStringLiteral("null");
    const QString data = result.data.hasValue() ? jsonToText(*result.data) : QStringLiteral("null");
    return kind + QStringLiteral(", ") + (result.success ? QStringLiteral("true") : QStringLiteral("false"))
        + QStringLiteral(", ") + data;
}

// Errors are not caught here; the callers further down catch and log them.
void writeAiPollNode(const Node& node, const Json& attributes, EditorState& editor)
{
    Transaction transaction;
    transaction.updateNode(node, attributes);
    editor.apply(std::move(transaction));
}

// The block ends like a failed run: completed, not processing, with the text.
void failPolledAiNode(const Node& node, const QString& message, EditorState& editor)
{
    Json attributes = Json::object();
    attributes[aiNode::kIsProcessing] = false;
    // Completed also ends polling for this block: later polls and applyAiTaskRecord() check it
    // first.
    attributes[aiNode::kIsCompleted] = true;
    attributes[aiNode::kHasError] = true;
    attributes[aiNode::kErrorMessage] = jsonText(message);
    writeAiPollNode(node, attributes, editor);
}

// The text of the record's "text_chunk" events, joined; throws when the
// raw response is no JSON list.
QString aiTaskRecordText(const TDWIMAiCardCallRecord& record)
{
    // The raw response is text that itself holds JSON. An error here leaves the function and makes
    // applyAiTaskRecord() end the block as failed.
    const Json events = parseJsonText(record.rawResponse.toUtf8());
    if (!events.is_array())
        throw std::runtime_error("raw_response is no list");
    // Chunks "Hel" and "lo" with some other event between them give "Hello". A list without text
    // chunks gives an empty answer, which is not an error.
    QString text;
    for (const Json& event : events) {
        if (!event.is_object() || readText(event, "event") != u"text_chunk")
            continue;
        try {
            const ParsedWorkflowEvent parsed = parseWorkflowEvent(event);
            // The parsed event is a variant inside a variant; get_if gives null for another
            // alternative, and such an event adds nothing.
            const auto* workflow = std::get_if<WorkflowEvent>(&parsed);
            const auto* chunk = workflow ? std::get_if<TextChunkEvent>(workflow) : nullptr;
            if (chunk && !chunk->data.text.isEmpty())
                text += chunk->data.text;
        } catch (const std::exception& e) {
            // One unreadable piece does not cost the rest of the answer.
            printAiPollLine(QStringLiteral("解析数据错误: ") + aiPollErrorText(e));
        }
    }
    return text;
}

} // namespace

AiTaskPoller::AiTaskPoller(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {}

AiTaskPoller::~AiTaskPoller() = default;

void AiTaskPoller::start(const QString& taskId, std::shared_ptr<EditorState> editor, const Node& node)
{
    // A restart first drops the old timer and any reply still on its way, even when the new task
    // id turns out to be empty.
    stop();
    if (taskId.isEmpty()) {
        printAiPollLine(kEmptyTaskId);
        return;
    }
    // The poller must be owned by a shared_ptr; without one this pointer is empty and every tick
    // returns at once.
    const std::weak_ptr<AiTaskPoller> weakSelf = weak_from_this();
    const std::weak_ptr<EditorState> weakEditor = editor;
    // The node is found again by id at every tick; the first tick reads it now.
    const QString nodeId = node.id();
    // The poller owns the timer and the timer owns this lambda, so a strong pointer here would
    // keep the poller alive in a cycle.
    const auto tick = [weakSelf, weakEditor, taskId, nodeId] {
        const std::shared_ptr<AiTaskPoller> self = weakSelf.lock();
        const std::shared_ptr<EditorState> state = weakEditor.lock();
        if (!self)
            return;
        Node* current = state ? findNodeById(*state, nodeId) : nullptr;
        if (!current) {
            self->stop(); // the block (or its document) is gone
            return;
        }
        // A reply slower than the interval makes ticks skip, so requests do not pile up.
        if (self->tickRunning_)
            return;
        // The node is passed by reference, which is good only until the coroutine first waits.
        runDetached(pollUnfinishedAiNode(self, taskId, *current, weakEditor));
    };
    timer_ = clock_->periodic(kPollIntervalMs, tick);
    // Polls at once instead of after the first interval. The timer is set beforehand so that a
    // stop() inside this tick cancels it.
    tick();
}

void AiTaskPoller::stop()
{
    timer_.cancel();
    timer_ = TimerHandle();
    // Cancelling the timer does not recall a request already sent; this makes its reply fail
    // land().
    polls_.supersede();
}

void AiTaskPoller::notifyNodeWritten() const
{
    if (onNodeWritten_)
        onNodeWritten_();
}

void stopAiTaskPolling(AiTaskPoller& poller)
{
    poller.stop();
}

// One round of polling. The poller and task id are taken by value so they outlive the waits.
// Returning without stopping the poller means that the next tick asks again.
QCoro::Task<> pollUnfinishedAiNode(std::shared_ptr<AiTaskPoller> poller, QString taskId, const Node& node,
                                   std::weak_ptr<EditorState> editor)
{
    // Everything needed from the node is read before the first wait.
    const QString nodeId = node.id();
    printAiPollLine(QStringLiteral("【开始轮询】轮询未完成的 AI ASSISTANT Node ") + nodeId);
    if (readBool(node.attributes(), aiNode::kIsCompleted)) {
        printAiPollLine(QStringLiteral("【轮询结束】轮询未完成的 AI ASSISTANT Node ") + nodeId
                        + QStringLiteral(" 已完成"));
        stopAiTaskPolling(*poller);
        co_return;
    }
    const RequestOrder::Ticket ticket = poller->polls_.take();
    poller->tickRunning_ = true;
    // Both outcomes are carried out of the try block, so tickRunning_ is reset in one place for
    // either.
    std::optional<Result<ApiResult>> reply;
    std::optional<QString> failure;
    try {
        Json body = Json::object();
        body["task_id"] = jsonText(taskId);
        TokenApiClient client = co_await createSignedInTokenClient();
        Result<ApiResult> answer = co_await client.postJson(AiTaskPoller::kTaskRecordPath, body);
        reply.emplace(std::move(answer));
    } catch (const std::exception& e) {
        failure = aiPollErrorText(e);
    }
    poller->tickRunning_ = false;
    // A failed request is treated as passing: the timer keeps running.
    if (failure) {
        printAiPollLine(QStringLiteral("【轮询失败】使用API接口获取任务状态失败: ") + *failure);
        co_return;
    }
    printAiPollLine(QStringLiteral("【轮询结果】轮询未完成的 AI ASSISTANT Node ") + nodeId
                    + QStringLiteral(", response: ") + aiPollReplyText(*reply));
    // Stopped (the view went) or restarted while the server answered.
    if (!poller->polls_.land(ticket))
        co_return;
    // Looked up again because the document may have changed during the wait and the earlier
    // reference may no longer hold.
    const std::shared_ptr<EditorState> state = editor.lock();
    Node* current = state ? findNodeById(*state, nodeId) : nullptr;
    if (!current) {
        stopAiTaskPolling(*poller);
        co_return;
    }
    // Covers a failed call, an unsuccessful reply and missing or null data; none of them says that
    // the task has ended, so polling goes on.
    if (reply->isLeft() || !reply->value().success || !reply->value().data.hasValue()
        || reply->value().data->is_null()) {
        printAiPollLine(QStringLiteral("【轮询】任务记录暂不可用，稍后重试"));
        co_return;
    }
    TDWIMAiCardCallRecord record;
    try {
        record = callRecordFromJson(*reply->value().data);
    } catch (const std::exception& e) {
        printAiPollLine(QStringLiteral("【轮询失败】使用API接口获取任务状态失败: ") + aiPollErrorText(e));
        co_return;
    }
    // A stopped task is handled like a finished one: the text produced so far becomes the answer.
    if (record.status == u"succeeded" || record.status == u"stopped") {
        stopAiTaskPolling(*poller);
        if (applyAiTaskRecord(*current, record, *state))
            poller->notifyNodeWritten();
        co_return;
    }
    if (record.status == u"failed") {
        // Without this the block would stay processing with nothing to stop.
        stopAiTaskPolling(*poller);
        // The block may have been completed by other means during the wait; its result is then
        // left alone.
        if (!readBool(current->attributes(), aiNode::kIsCompleted)) {
            try {
                failPolledAiNode(*current, AiTaskPoller::kTaskFailed, *state);
                poller->notifyNodeWritten();
            } catch (const std::exception& e) {
                printAiPollLine(QStringLiteral("更新节点任务结果时出错: ") + aiPollErrorText(e));
            }
        }
        co_return;
    }
    printAiPollLine(QStringLiteral("【轮询】任务仍在进行: ") + record.status);
}

// Returns true when the node was written, with the answer or with the failure, and the caller
// notifies on true. False means that it was already completed or that neither write went through.
bool applyAiTaskRecord(const Node& node, const TDWIMAiCardCallRecord& record, EditorState& editor)
{
    if (readBool(node.attributes(), aiNode::kIsCompleted))
        return false;
    try {
        Json attributes = Json::object();
        attributes[aiNode::kIsProcessing] = false;
        attributes[aiNode::kIsCompleted] = true;
        // Reading the text can throw, and does so before the write, so an unreadable record leaves
        // the node untouched for the fallback below.
        attributes[aiNode::kResultText] = jsonText(aiTaskRecordText(record));
        attributes[aiNode::kValidGenerateChars] = record.validGenerateChars;
        attributes[aiNode::kFinalDeductionPower] = jsonReal(record.finalDeductionPower);
        writeAiPollNode(node, attributes, editor);
        return true;
    } catch (const std::exception& e) {
        printAiPollLine(QStringLiteral("更新节点任务结果时出错: ") + aiPollErrorText(e));
    }
    // An ended task whose answer cannot be read would keep the block
    // processing for good: it ends failed, so retry is offered.
    try {
        failPolledAiNode(node, AiTaskPoller::kRecordUnreadable, editor);
        return true;
    } catch (const std::exception& e) {
        printAiPollLine(QStringLiteral("更新节点任务结果时出错: ") + aiPollErrorText(e));
    }
    return false;
}

} // namespace mofan
