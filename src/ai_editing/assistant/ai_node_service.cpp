/*
 * Carries an AI block's run from request to final flags, with every result kept in the block's own
 * attributes. runAiNode registers an AiNodeRun, posts the body and hands the reply to the detached
 * coroutine AiNodeRun::listen, which feeds each block of text to handleAiStreamLine. From there
 * the text goes to the workflow, call record, error or plain text handler, and each of them writes
 * through an editor transaction. The maps readers_, subscriptions_ and taskIds_ decide which run
 * owns a node, so a replaced run must not clear entries of its successor. Ending steps therefore
 * run while the run is still in readers_.
 */
#include "ai_editing/assistant/ai_node_service.h"

#include "ai_editing/assistant/ai_edit_request.h"
#include "ai_editing/assistant/ai_node_scenario.h"
#include "ai_editing/shared/thinking_text.h"
#include "core/api/stream/streamed_post.h"
#include "core/api/stream/tdwim_ai_card_call_record.h"
#include "core/api/stream/workflow_event.h"
#include "core/api/token_api_client.h"
#include "core/feedback/toast_presenter.h"
#include "core/state/run_detached.h"
#include "editor/ai/ai_assistant_node.h"
#include "platform/editor/state/editor_state.h"
#include "records/json_parse.h"
#include "records/json_read.h"

#include <QDebug>

#include <qcoro/qcoroasyncgenerator.h>

#include <cstring>
#include <exception>
#include <optional>

namespace mofan {

namespace {

void printAiNodeLine(const QString& line)
{
    // noquote keeps Qt from wrapping the line in quotes and escaping its characters.
    qDebug().noquote() << line;
}

QString aiNodeErrorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// The two flags are written as a pair so that a block never keeps half of an older state: (true,
// false) while a run works, (false, true) once it has ended, whether well or badly.
Json aiNodeFlags(bool processing, bool completed)
{
    Json attributes = Json::object();
    attributes[aiNode::kIsProcessing] = processing;
    attributes[aiNode::kIsCompleted] = completed;
    return attributes;
}

} // namespace

// One run of one block: what it has read so far and how to reach its block.
struct AiNodeRun {
    QString nodeId;
    std::weak_ptr<EditorState> editor;
    // Where the block was last seen. It is only a hint, since edits above the block shift its
    // path; the id decides.
    Path pathHint;
    // The answer so far (UTF-8, as the node holds it), and how much of it the
    // node was last given.
    std::string accumulated;
    std::size_t written = 0;
    // Shared with the request's options, so stop() reaches the transport as well as the reading
    // loop.
    std::shared_ptr<StreamCancel> cancel = std::make_shared<StreamCancel>();
    // Once set, listen takes no further block and writes no closing state for this run.
    bool stopped = false;
    // The run's closing event or call record came.
    bool ended = false;

    void stop()
    {
        stopped = true;
        cancel->cancel();
    }

    // The run's block in its editor, or nothing when either is gone.
    std::pair<EditorState*, Node*> locate()
    {
        // The lock lasts only for this call and the returned pointers are plain, so use them at
        // once and never keep them across a co_await.
        const std::shared_ptr<EditorState> state = editor.lock();
        if (!state) {
            // Nobody can see the block any more: stop reading for it.
            stop();
            return {nullptr, nullptr};
        }
        // The hinted path is tried first, and the whole document is walked only when another node
        // sits there. If a block at path [3] is pushed to [4] by an insertion above it, the id at
        // [3] no longer matches, the walk finds the block and the hint becomes [4] for the next
        // write.
        Node* node = state->getNodeAtPath(pathHint);
        if (!node || node->id() != nodeId) {
            node = nullptr;
            for (Node* candidate = state->document().root().firstChild(); candidate;
                 candidate = candidate->nextInDocumentOrder()) {
                if (candidate->id() == nodeId) {
                    node = candidate;
                    pathHint = node->path();
                    break;
                }
            }
        }
        return {state.get(), node};
    }

    // The smart pointers are taken by value because a coroutine keeps its parameters in its own
    // frame: service and run then live until the reading ends, even if the maps have dropped them.
    static QCoro::Task<> listen(std::shared_ptr<AiNodeService> service, std::shared_ptr<AiNodeRun> run,
                                QCoro::AsyncGenerator<QString> blocks);
};

QCoro::Task<> AiNodeRun::listen(std::shared_ptr<AiNodeService> service, std::shared_ptr<AiNodeRun> run,
                                QCoro::AsyncGenerator<QString> blocks)
{
    std::optional<QString> failure;
    // Tells a request that failed before any block came, where the error's own text is shown, from
    // an answer cut short, where kInterrupted is shown.
    bool answered = false;
    try {
        auto it = co_await blocks.begin();
        while (it != blocks.end() && !run->stopped) {
            answered = true;
            service->handleAiStreamLine(*run, *it);
            // Handling a block may stop the run, for instance on an "Err:" line or when the editor
            // has gone. Leaving here avoids waiting for one more block that nobody wants.
            if (run->stopped)
                break;
            co_await ++it;
        }
    } catch (const std::exception& e) {
        // Broken off mid-answer, the user is told so in words; the
        // transport's own text goes to the log.
        printAiNodeLine(QStringLiteral("AI 回复读取失败: ") + aiNodeErrorText(e));
        failure = answered ? AiNodeService::kInterrupted : aiNodeErrorText(e);
    }
    // A reply that stops before the run's end was interrupted, not finished.
    if (!failure && !run->ended)
        failure = AiNodeService::kInterrupted;
    // A stopped run has either written its failure already or been released or replaced, so it
    // must not touch the block again. The closing write comes before the reader entry is erased,
    // because forgetTask recognises the run by that entry.
    if (!run->stopped) {
        if (failure)
            service->failAiNode(*run, *failure);
        else
            service->finishAiStream(*run);
    }
    // A newer run of the same node may have taken this slot, so the entry goes only if it still
    // holds this very run.
    if (auto reader = service->readers_.find(run->nodeId); reader != service->readers_.end() && reader->second == run)
        service->readers_.erase(reader);
}

AiNodeService::AiNodeService(std::shared_ptr<ToastPresenter> toasts) : toasts_(std::move(toasts)) {}

AiNodeService::~AiNodeService()
{
    releaseAll();
}

void AiNodeService::releaseAll()
{
    // Runs are stopped before the maps are cleared, since clearing only drops references and a
    // listening coroutine holds its own. A run may be in both maps, as readers_ also keeps those
    // past their call record.
    for (auto& [id, run] : readers_)
        run->stop();
    for (auto& [id, run] : subscriptions_)
        run->stop();
    readers_.clear();
    subscriptions_.clear();
    taskIds_.clear();
}

AiEditRequest AiNodeService::requestFor(const EditorState& editor, const Node& node)
{
    AiEditRequest request = AiEditRequest::fromNode(node, documentTopLevelText(editor.document()));
    // Only a missing type is filled in; one that came from the block is left as it is.
    if (request.type.isEmpty()) {
        request.type = aiNodeScenarioOf(node) == AINodeScenario::emptyDocument ? QStringLiteral("writeFree")
                                                                               : QStringLiteral("customEdit");
    }
    return request;
}

QCoro::Task<> AiNodeService::runAiNode(std::shared_ptr<EditorState> editor, const Node& node)
{
    // Everything needed from the node is read before the first wait.
    const QString nodeId = node.id();
    // Either entry means a run is under way. After a call record both are gone although the reader
    // remains, which is what lets a new run start and push the old reader out below.
    if (!editor || taskIds_.contains(nodeId) || subscriptions_.contains(nodeId))
        co_return;
    // Keeps the service alive across the waits, whatever the registry does meanwhile.
    auto self = shared_from_this();
    // A run still reading past its call record gives way to the new one.
    if (auto old = readers_.find(nodeId); old != readers_.end()) {
        old->second->stop();
        readers_.erase(old);
    }
    auto run = std::make_shared<AiNodeRun>();
    run->nodeId = nodeId;
    run->editor = editor;
    run->pathHint = node.path();
    subscriptions_[nodeId] = run;
    readers_[nodeId] = run;

    StreamedPostOptions options;
    options.raiseFailures = true;
    options.cancel = run->cancel;
    std::optional<QString> failure;
    try {
        // The body is built before the first co_await because node is a reference that may not
        // outlive it. A throw here is caught below and ends the block as failed.
        const Json body = requestFor(*editor, node).toJson();
        Json started = aiNodeFlags(true, false);
        started[aiNode::kHasError] = false;
        updateRunNode(*run, started);
        // Holding the editor through the request would keep a closed document alive. With only the
        // weak pointer left, locate() notices that the editor has gone and stops the run.
        editor.reset(); // the run holds its editor weakly from here on

        TokenApiClient client = co_await createSignedInTokenClient();
        printAiNodeLine(QStringLiteral("发送AI优化请求，完整参数: ") + jsonToText(body));
        QCoro::AsyncGenerator<QString> blocks = client.postStream(kWorkflowPath, body, std::move(options));
        // The run may have been released while the client was being made or signed in; then no
        // reader is started.
        if (!run->stopped)
            runDetached(AiNodeRun::listen(self, run, std::move(blocks)));
    } catch (const std::exception& e) {
        failure = kRequestFailedPrefix + aiNodeErrorText(e);
    }
    if (failure && !run->stopped) {
        // Failing comes first and erasing second: forgetTask drops the task id only while readers_
        // still names this run.
        failAiNode(*run, *failure);
        if (auto reader = readers_.find(nodeId); reader != readers_.end() && reader->second == run)
            readers_.erase(reader);
    }
}

void AiNodeService::handleAiStreamLine(AiNodeRun& run, const QString& block)
{
    // The prefix picks the handler, and mid() skips exactly its length: 4 for "Err:", 5 for
    // "data:", 11 for "CallRecord:". "Err: busy" gives the message "busy". A line without a known
    // prefix counts as answer text, without its outer whitespace.
    const QString line = block.trimmed();
    if (line.startsWith(u"Err:")) {
        const QString message = line.mid(4).trimmed();
        printAiNodeLine(QStringLiteral("AI服务错误: ") + message);
        failAiNode(run, message);
        return;
    }
    if (line.startsWith(u"data:")) {
        handleAiWorkflowData(run, QStringView(line).mid(5).trimmed());
        return;
    }
    if (line.startsWith(u"CallRecord:")) {
        handleAiCallRecord(run, QStringView(line).mid(11).trimmed());
        return;
    }
    appendAiResultText(run, line);
}

void AiNodeService::handleAiWorkflowData(AiNodeRun& run, QStringView json)
{
    ParsedWorkflowEvent parsed;
    try {
        parsed = parseWorkflowEventText(json);
    } catch (const std::exception& e) {
        // One unreadable event is logged and skipped; the run goes on with the next block.
        printAiNodeLine(QStringLiteral("解析数据错误: ") + aiNodeErrorText(e));
        return;
    }
    const WorkflowEvent* event = std::get_if<WorkflowEvent>(&parsed);
    if (!event)
        return;
    if (const auto* started = std::get_if<WorkflowStartedEvent>(event)) {
        // The id is kept twice: the map makes runAiNode refuse a second run, and the attribute is
        // what stopAiGeneration sends to the server.
        taskIds_[run.nodeId] = started->taskId;
        Json attributes = aiNodeFlags(true, false);
        attributes[aiNode::kTaskId] = jsonText(started->taskId);
        attributes[aiNode::kHasError] = false;
        updateRunNode(run, attributes);
    } else if (const auto* chunk = std::get_if<TextChunkEvent>(event)) {
        appendAiResultText(run, chunk->data.text);
    } else if (std::holds_alternative<WorkflowFinishedEvent>(*event)) {
        // With ended set, listen takes the close of the stream as a normal end and not as an
        // interruption. The subscription stays until the call record or the end of the reply, so a
        // new run is still refused here.
        run.ended = true;
        updateRunNode(run, aiNodeFlags(false, true));
        forgetTask(run);
    }
    // "message" and the other events change nothing here.
}

void AiNodeService::handleAiCallRecord(AiNodeRun& run, QStringView json)
{
    TDWIMAiCardCallRecord record;
    try {
        record = callRecordFromJson(parseJsonText(json.toUtf8()));
    } catch (const std::exception& e) {
        printAiNodeLine(QStringLiteral("解析数据错误: ") + aiNodeErrorText(e));
        return;
    }
    // Set only after the record was parsed, so a broken record does not pass for a proper end.
    run.ended = true;
    Json attributes = Json::object();
    attributes[aiNode::kValidGenerateChars] = record.validGenerateChars;
    attributes[aiNode::kFinalDeductionPower] = jsonReal(record.finalDeductionPower);
    attributes[aiNode::kIsProcessing] = false;
    attributes[aiNode::kIsCompleted] = true;
    updateRunNode(run, attributes);
    forgetTask(run);
    // The reply is still read; the block is free for another run.
    forgetSubscription(run);
}

void AiNodeService::appendAiResultText(AiNodeRun& run, const QString& text)
{
    if (text.isEmpty())
        return; // an empty block adds nothing, not even an empty undo step
    // The text is collected even when the block can't be written now, so a later write can bring
    // it up to date.
    run.accumulated += text.toStdString();
    const auto [editor, node] = run.locate();
    if (!node)
        return;
    // When the block still holds what this run gave it last, only the new
    // piece is appended; otherwise (undone meanwhile) the whole text is set.
    const Json& current = node->attribute(aiNode::kResultText);
    // Sizes are in UTF-8 bytes. After "Hello " was written, written is 6; when "world" arrives and
    // the block still holds those 6 bytes, only substr(6) is appended. If an undo emptied the
    // block, the sizes 0 and 6 differ and all 11 bytes are set. An attribute that is not a string
    // also takes the full write.
    const bool holdsLastWrite = current.is_string() && current.get_ref<const std::string&>().size() == run.written
                                && std::memcmp(current.get_ref<const std::string&>().data(), run.accumulated.data(),
                                               run.written) == 0;
    Transaction transaction;
    if (holdsLastWrite) {
        transaction.extendAttributeText(*node, aiNode::kResultText, run.accumulated.substr(run.written));
    } else {
        Json attributes = Json::object();
        attributes[aiNode::kResultText] = run.accumulated;
        transaction.updateNode(*node, attributes);
    }
    try {
        editor->apply(std::move(transaction));
    } catch (const std::exception&) {
        // written stays as it was, so the next piece carries the skipped text with it.
        return; // a write that fails is skipped; later ones still run
    }
    run.written = run.accumulated.size();
    changes_.emit(*node);
}

// Ends the block as failed but leaves the answer received so far in place. stop() keeps listen
// from adding a closing state of its own. Callers hold the run by shared_ptr, so dropping its map
// entry here can't destroy it in mid-call.
void AiNodeService::failAiNode(AiNodeRun& run, const QString& message)
{
    Json attributes = aiNodeFlags(false, true);
    attributes[aiNode::kHasError] = true;
    attributes[aiNode::kErrorMessage] = jsonText(message);
    updateRunNode(run, attributes);
    forgetTask(run);
    run.stop();
    forgetSubscription(run);
}

// Closes a reply that ended properly. The flags may have been written already by the finishing
// event or the call record; this also clears what those left in the maps.
void AiNodeService::finishAiStream(AiNodeRun& run)
{
    updateRunNode(run, aiNodeFlags(false, true));
    forgetTask(run);
    forgetSubscription(run);
}

void AiNodeService::updateRunNode(AiNodeRun& run, const Json& attributes)
{
    const auto [editor, node] = run.locate();
    if (node)
        updateAiNodeAttributes(*node, attributes, *editor);
}

void AiNodeService::updateAiNodeAttributes(const Node& node, const Json& attributes, EditorState& editor)
{
    try {
        // The comparison is by address: a node that was removed, or whose path now leads to
        // another node, is not written.
        if (editor.getNodeAtPath(node.path()) != &node)
            return;
        Transaction transaction;
        transaction.updateNode(node, attributes);
        editor.apply(std::move(transaction));
    } catch (const std::exception&) {
        return;
    }
    changes_.emit(node);
}

void AiNodeService::forgetTask(const AiNodeRun& run)
{
    // taskIds_ holds no run, so ownership is judged by readers_. A run that has been replaced
    // finds another pointer there and leaves the newer task id alone.
    const auto reader = readers_.find(run.nodeId);
    if (reader != readers_.end() && reader->second.get() == &run)
        taskIds_.erase(run.nodeId);
}

void AiNodeService::forgetSubscription(const AiNodeRun& run)
{
    const auto subscription = subscriptions_.find(run.nodeId);
    if (subscription != subscriptions_.end() && subscription->second.get() == &run)
        subscriptions_.erase(subscription);
}

// Writes nothing to the block: the stopped run leaves its attributes as they are.
void AiNodeService::releaseNode(const QString& nodeId)
{
    if (auto subscription = subscriptions_.find(nodeId); subscription != subscriptions_.end()) {
        subscription->second->stop();
        subscriptions_.erase(subscription);
    }
    if (auto reader = readers_.find(nodeId); reader != readers_.end()) {
        reader->second->stop();
        readers_.erase(reader);
    }
    taskIds_.erase(nodeId);
}

QCoro::Task<> AiNodeService::stopAiGeneration(const Node& node)
{
    // All that is needed is copied out of the node before the first wait, as the reference may not
    // last beyond it.
    const Json& attributes = node.attributes();
    const QString nodeId = node.id();
    const QString taskId = readText(attributes, aiNode::kTaskId);
    const bool processing = readBool(attributes, aiNode::kIsProcessing);
    const QString answer = readText(attributes, aiNode::kResultText);
    printAiNodeLine(QStringLiteral("停止生成, nodeId: ") + nodeId + QStringLiteral(", taskId: ") + taskId);
    // A block that isn't processing gets kNothingToStop. One that is processing but has no answer,
    // or whose thinking part is still open, gets kWaitForReasoning. In both cases no request is
    // sent.
    if (!processing || answer.isEmpty() || !hasCompleteThinkingBlock(answer)) {
        if (toasts_)
            toasts_->showWarningToast(processing ? kWaitForReasoning : kNothingToStop);
        co_return;
    }
    auto self = shared_from_this();
    Json body = Json::object();
    body["task_id"] = jsonText(taskId);
    try {
        TokenApiClient client = co_await createSignedInTokenClient();
        const Result<ApiResult> reply = co_await client.postJson(kStopPath, body);
        // Two things must hold: the call came back with a result, and that result reports success.
        // Either way the block is not changed here.
        const bool stopped = reply.isRight() && reply.value().success;
        printAiNodeLine(stopped ? QStringLiteral("停止生成成功") : QStringLiteral("停止生成失败"));
    } catch (const std::exception& e) {
        printAiNodeLine(QStringLiteral("停止生成失败: ") + aiNodeErrorText(e));
    }
}

} // namespace mofan
