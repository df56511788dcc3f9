#pragma once
// Handles the reply blocks of one run of an agent card. The card's render
// mode decides which events count: a "completion" card shows "message"
// events, "longtext" and "workflow" cards show "text_chunk" events. Shown events
// are kept in a list and broadcast to the run page; the task id, the end of
// the run and its finished record are told to the market.
#include "core/api/stream/workflow_event.h"
#include "records/broadcast.h"
#include "records/json.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace mofan {

class AIMarketEventSink;

enum class AIMarketRenderMode { completion, longtext, workflow };

class AIMarketEventHandler {
public:
    AIMarketEventHandler(AIMarketRenderMode mode, QString cardId);
    AIMarketEventHandler(const AIMarketEventHandler&) = delete;
    AIMarketEventHandler& operator=(const AIMarketEventHandler&) = delete;

    // "completion", "longtext" or "workflow"; nothing for any other text.
    static std::optional<AIMarketRenderMode> renderModeFromName(QStringView name);

    // Handles one event by its name. A "workflow_started" that cannot be read
    // raises WorkflowEventReadError.
    void handle(const QString& event, const Json& object, AIMarketEventSink& market);

    // Handles the JSON text of a "data:" block. When it cannot be decoded or
    // read, the console shows "解析流数据失败: " and the run ends.
    void handleData(QStringView json, AIMarketEventSink& market);

    // One trimmed block of the reply, read by its prefix: "Err:" turns the
    // card's loading off and gives the message for the user; "data:" is an
    // event (handleData); "CallRecord:" the finished record (handleCallRecord).
    // Any other block is ignored.
    std::optional<QString> dispatchBlock(QStringView block, AIMarketEventSink& market);

    // The JSON text of a "CallRecord:" block: the record joins the card's
    // current conversation. Text that is no JSON prints "解析CallRecord失败: ",
    // JSON that is no record "处理CallRecord事件失败: ", and nothing is told.
    void handleCallRecord(QStringView json, AIMarketEventSink& market);

    // The reply stream has ended, normally or not. A run whose finishing event
    // never came is finished here, so the card does not stay loading.
    void streamEnded(AIMarketEventSink& market);

    AIMarketRenderMode mode() const { return mode_; }
    const QString& cardId() const { return cardId_; }
    // The task id last told to the market; "" before the first.
    const QString& taskId() const { return taskId_; }
    // Every event passed on to the run page, in order.
    const std::vector<WorkflowEvent>& events() const { return events_; }
    bool isFinished() const { return finished_; }

    [[nodiscard]] Subscription listen(std::function<void(const WorkflowEvent&)> listener);
    // Stops passing events on.
    void close() { closed_ = true; }
    bool isClosed() const { return closed_; }

private:
    void passOn(WorkflowEvent event);
    void reportTaskId(const QString& taskId, AIMarketEventSink& market);
    void finish(AIMarketEventSink& market);

    AIMarketRenderMode mode_;
    QString cardId_;
    QString taskId_;
    std::vector<WorkflowEvent> events_;
    Broadcast<WorkflowEvent> stream_;
    bool closed_ = false;
    bool finished_ = false;
};

} // namespace mofan
