#pragma once
// Resuming an AI assistant block that was left processing (the document was
// closed during a run, or the block's view was made anew): the server keeps
// the task and its record, so the block's processing view asks for the
// record every 5 s and, once the task has ended, writes the whole answer
// into the block.
#include "core/clock/timer_handle.h"
#include "core/state/request_order.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace mofan {

class Clock;
class EditorState;
class Node;
struct TDWIMAiCardCallRecord;

// Holds at most one periodic poll of one block; owned by the block's
// processing view, which stops it when it goes.
class AiTaskPoller : public std::enable_shared_from_this<AiTaskPoller> {
public:
    static constexpr qint64 kPollIntervalMs = 5000;
    static inline const QString kTaskRecordPath = QStringLiteral("/api/v1/llm/ai-get-task-record");
    static inline const QString kEmptyTaskId = QStringLiteral("无法开始轮询：任务ID为空");
    // The errorMessage of a block whose task the server reports failed, or
    // whose ended record cannot be read.
    static inline const QString kTaskFailed = QStringLiteral("AI任务执行失败，请重试");
    static inline const QString kRecordUnreadable = QStringLiteral("无法读取AI任务结果，请重试");

    explicit AiTaskPoller(std::shared_ptr<Clock> clock);
    ~AiTaskPoller();
    AiTaskPoller(const AiTaskPoller&) = delete;
    AiTaskPoller& operator=(const AiTaskPoller&) = delete;

    // Stops an earlier poll; with an empty task id prints "无法开始轮询：任务ID为空"
    // and polls nothing; otherwise polls at once and then every 5 s until the
    // task has ended, the block is completed or gone, or stop(). A tick that
    // falls due while the previous one still waits for the server is skipped.
    void start(const QString& taskId, std::shared_ptr<EditorState> editor, const Node& node);
    void stop();
    bool isPolling() const { return timer_.isActive(); }
    // A tick waits for the server's answer.
    bool isAsking() const { return tickRunning_; }

    // Called after the poll wrote the block (its view rebuilds then: such a
    // write is not announced through the block's service).
    void setOnNodeWritten(std::function<void()> onWritten) { onNodeWritten_ = std::move(onWritten); }
    void notifyNodeWritten() const;

private:
    friend QCoro::Task<> pollUnfinishedAiNode(std::shared_ptr<AiTaskPoller> poller, QString taskId,
                                              const Node& node, std::weak_ptr<EditorState> editor);

    std::shared_ptr<Clock> clock_;
    TimerHandle timer_;
    // The ticks' requests: a reply that arrives after stop() or a newer
    // start() is dropped.
    RequestOrder polls_;
    bool tickRunning_ = false;
    std::function<void()> onNodeWritten_;
};

// Cancels the poller's timer, if any.
void stopAiTaskPolling(AiTaskPoller& poller);

// One tick: a completed (or vanished) block stops the poll without a request;
// otherwise the task record is posted for; "succeeded" and "stopped" are
// written into the block and end the poll, "failed" ends the block failed
// and the poll; anything else (running, a refused or failed request) waits
// for the next tick.
QCoro::Task<> pollUnfinishedAiNode(std::shared_ptr<AiTaskPoller> poller, QString taskId, const Node& node,
                                   std::weak_ptr<EditorState> editor);

// Writes an ended record into a block that is not completed yet, in one
// editor transaction that the block's service does not announce: the text of
// the record's "text_chunk" events joined, completed, not processing, and the
// record's counts; thinkingText, hasError and errorMessage stay. A record
// whose raw_response is no JSON list ends the block failed instead. Returns
// whether the block was written.
bool applyAiTaskRecord(const Node& node, const TDWIMAiCardCallRecord& record, EditorState& editor);

} // namespace mofan
