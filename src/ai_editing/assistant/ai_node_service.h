#pragma once
// Runs the AI requests of AI assistant blocks: turns a block's attributes
// into one request, streams the reply into the block's attributes, keeps the
// server's task id so the run can be stopped, and announces every change of
// a block. One service serves every block (AiNodeServiceRegistry); its maps
// are keyed by node id, so several blocks may run side by side.
//
// Every write to a block is one undoable editor transaction on its node, so
// it marks the document changed and is saved with it. A run finds its block
// by id each time it writes: a block deleted meanwhile is not written, and a
// run whose editor has gone stops. The streamed answer is appended in place,
// so a long answer costs its own size in the undo history, not its size for
// every piece that arrived.
#include "records/broadcast.h"
#include "records/json_fwd.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <map>
#include <memory>

namespace mofan {

class EditorState;
class Node;
class ToastPresenter;
struct AiEditRequest;
struct AiNodeRun;

class AiNodeService : public std::enable_shared_from_this<AiNodeService> {
public:
    static inline const QString kWorkflowPath = QStringLiteral("/api/v1/llm/ai-editor-content-optimize-create-workflow");
    static inline const QString kStopPath =
        QStringLiteral("/api/v1/llm/ai-stop-editor-content-optimize-create-workflow");
    static inline const QString kRequestFailedPrefix = QStringLiteral("处理请求失败: ");
    static inline const QString kInterrupted = QStringLiteral("AI 回复中断：与服务器的连接断开了，请重试");
    static inline const QString kWaitForReasoning = QStringLiteral("请等待AI推理完成后再停止");
    static inline const QString kNothingToStop = QStringLiteral("任务已完成或已停止，无需再次停止");

    // Refusals of a stop go to `toasts` as warnings.
    explicit AiNodeService(std::shared_ptr<ToastPresenter> toasts);
    ~AiNodeService();
    AiNodeService(const AiNodeService&) = delete;
    AiNodeService& operator=(const AiNodeService&) = delete;

    // Where the block's notices go (warnings of a refused stop or apply).
    const std::shared_ptr<ToastPresenter>& toasts() const { return toasts_; }

    // Every attribute update made through the service announces the updated
    // node here; read it while it is delivered.
    Broadcast<Node>& changes() { return changes_; }

    // The task id of each node whose task runs, from its "workflow_started"
    // until the run's end.
    const std::map<QString, QString>& taskIds() const { return taskIds_; }
    // Whether the node's reply is listened to (from the start of its run to
    // its call record or its end).
    bool hasSubscription(const QString& nodeId) const { return subscriptions_.contains(nodeId); }

    // The request a run of the node sends: its attributes over the editor's
    // document, the type filled in by the block's scenario when it has none
    // ("writeFree" in an empty document, "customEdit" otherwise).
    static AiEditRequest requestFor(const EditorState& editor, const Node& node);

    // Starts a run of the node: marks it processing, posts the request and
    // returns once the reply is being read (not when the run ends). Does
    // nothing while the node has a run under way. A failure before the reply
    // is read ends the block failed with "处理请求失败: " and the error.
    QCoro::Task<> runAiNode(std::shared_ptr<EditorState> editor, const Node& node);

    // Asks the server to stop the node's task. Only a processing node whose
    // answer already holds a complete reasoning part is stopped; otherwise a
    // warning says why not. The end of the reply completes the block.
    QCoro::Task<> stopAiGeneration(const Node& node);

    // Stops reading the node's reply, if any, and forgets its task id.
    void releaseNode(const QString& nodeId);
    // The same for every node.
    void releaseAll();

    // Merges `attributes` into the node's (a null value removes a key) in one
    // undoable transaction and announces the node. Does nothing when the node
    // is not in the editor's document; never throws.
    void updateAiNodeAttributes(const Node& node, const Json& attributes, EditorState& editor);

private:
    friend struct AiNodeRun;

    void handleAiStreamLine(AiNodeRun& run, const QString& block);
    void handleAiWorkflowData(AiNodeRun& run, QStringView json);
    void handleAiCallRecord(AiNodeRun& run, QStringView json);
    void appendAiResultText(AiNodeRun& run, const QString& text);
    void failAiNode(AiNodeRun& run, const QString& message);
    void finishAiStream(AiNodeRun& run);
    void updateRunNode(AiNodeRun& run, const Json& attributes);
    // Drops the run's entries (only its own: a newer run of the node keeps its).
    void forgetTask(const AiNodeRun& run);
    void forgetSubscription(const AiNodeRun& run);

    std::shared_ptr<ToastPresenter> toasts_;
    Broadcast<Node> changes_;
    std::map<QString, QString> taskIds_;
    std::map<QString, std::shared_ptr<AiNodeRun>> subscriptions_;
    // Every run still reading, also those past their call record.
    std::map<QString, std::shared_ptr<AiNodeRun>> readers_;
};

} // namespace mofan
