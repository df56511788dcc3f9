#pragma once
// The events of a streamed workflow run, one per "data:" block of the reply,
// chosen by the JSON member "event". Members of the kind text read as "" when
// absent, integers as 0, reals as 0.0; time stamps (seconds since 1970, read as
// local time) must be present. A member of the wrong type fails the reading.
#include "records/json.h"

#include <QDateTime>
#include <QString>

#include <QByteArrayView>

#include <cstddef>
#include <functional>
#include <string_view>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace mofan {

// A member of a workflow event that is missing or of the wrong type.
class WorkflowEventReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WorkflowStartedData {
    QString id;
    QString workflowId;
    qint64 sequenceNumber = 0;
    QDateTime createdAt;
    friend bool operator==(const WorkflowStartedData&, const WorkflowStartedData&) = default;
};

struct WorkflowStartedEvent {
    static constexpr const char* typeName = "WorkflowStartedEvent";
    QString taskId;
    QString workflowRunId;
    QString event;
    WorkflowStartedData data;
    friend bool operator==(const WorkflowStartedEvent&, const WorkflowStartedEvent&) = default;
};

struct NodeStartedData {
    QString id;
    QString nodeId;
    QString nodeType;
    QString title;
    qint64 index = 0;
    QString predecessorNodeId;
    std::vector<Json> inputs;
    QDateTime createdAt;
    friend bool operator==(const NodeStartedData&, const NodeStartedData&) = default;
};

struct NodeStartedEvent {
    static constexpr const char* typeName = "NodeStartedEvent";
    QString taskId;
    QString workflowRunId;
    QString event;
    NodeStartedData data;
    friend bool operator==(const NodeStartedEvent&, const NodeStartedEvent&) = default;
};

struct NodeExecutionMetadata {
    qint64 totalTokens = 0;
    QString totalPrice = QStringLiteral("0.0"); // a number, as text
    QString currency;
    friend bool operator==(const NodeExecutionMetadata&, const NodeExecutionMetadata&) = default;
};

struct NodeFinishedData {
    QString id;
    QString nodeId;
    qint64 index = 0;
    QString predecessorNodeId;
    std::vector<Json> inputs;
    Json processData;
    Json outputs;
    QString status;
    QString error;
    double elapsedTime = 0.0;
    NodeExecutionMetadata executionMetadata;
    QDateTime createdAt;
    friend bool operator==(const NodeFinishedData&, const NodeFinishedData&) = default;
};

struct NodeFinishedEvent {
    static constexpr const char* typeName = "NodeFinishedEvent";
    QString taskId;
    QString workflowRunId;
    QString event;
    NodeFinishedData data;
    friend bool operator==(const NodeFinishedEvent&, const NodeFinishedEvent&) = default;
};

struct TextChunkData {
    QString text;
    friend bool operator==(const TextChunkData&, const TextChunkData&) = default;
};

struct TextChunkEvent {
    static constexpr const char* typeName = "TextChunkEvent";
    QString event;
    QString workflowRunId;
    QString taskId;
    TextChunkData data;
    friend bool operator==(const TextChunkEvent&, const TextChunkEvent&) = default;
};

struct WorkflowFinishedData {
    QString id;
    QString workflowId;
    QString status;
    Json outputs;
    QString error;
    double elapsedTime = 0.0;
    qint64 totalTokens = 0;
    qint64 totalSteps = 0;
    QDateTime createdAt;
    QDateTime finishedAt;
    friend bool operator==(const WorkflowFinishedData&, const WorkflowFinishedData&) = default;
};

struct WorkflowFinishedEvent {
    static constexpr const char* typeName = "WorkflowFinishedEvent";
    QString taskId;
    QString workflowRunId;
    QString event;
    WorkflowFinishedData data;
    friend bool operator==(const WorkflowFinishedEvent&, const WorkflowFinishedEvent&) = default;
};

struct PingEvent {
    static constexpr const char* typeName = "PingEvent";
    QString event;
    QDateTime timestamp;
    friend bool operator==(const PingEvent&, const PingEvent&) = default;
};

struct MessageEvent {
    static constexpr const char* typeName = "MessageEvent";
    QString event;
    QString messageId;
    qint64 createdAt = 0;
    QString taskId;
    QString id;
    QString answer;
    Json toJson() const;
    friend bool operator==(const MessageEvent&, const MessageEvent&) = default;
};

struct TokenUsage {
    qint64 promptTokens = 0;
    QString promptUnitPrice;
    QString promptPriceUnit;
    QString promptPrice;
    qint64 completionTokens = 0;
    QString completionUnitPrice;
    QString completionPriceUnit;
    QString completionPrice;
    qint64 totalTokens = 0;
    QString totalPrice;
    QString currency;
    double latency = 0.0;
    Json toJson() const;
    friend bool operator==(const TokenUsage&, const TokenUsage&) = default;
};

struct MessageEndMetadata {
    TokenUsage usage;
    Json toJson() const;
    friend bool operator==(const MessageEndMetadata&, const MessageEndMetadata&) = default;
};

struct MessageEndEvent {
    static constexpr const char* typeName = "MessageEndEvent";
    QString event;
    QString messageId;
    qint64 createdAt = 0;
    QString taskId;
    QString id;
    MessageEndMetadata metadata;
    Json toJson() const;
    friend bool operator==(const MessageEndEvent&, const MessageEndEvent&) = default;
};

using WorkflowEvent = std::variant<WorkflowStartedEvent, NodeStartedEvent, NodeFinishedEvent, TextChunkEvent,
                                   WorkflowFinishedEvent, PingEvent, MessageEvent, MessageEndEvent>;

// The event record, or for an "event" outside the eight the text
// "Unknown event: <value>\n".
using ParsedWorkflowEvent = std::variant<WorkflowEvent, QString>;

// Reads the event named by the object's "event". Throws WorkflowEventReadError
// when a member cannot be read or the value is no object.
ParsedWorkflowEvent parseWorkflowEvent(const Json& object);
// The same from the JSON text of a "data:" block, read straight into the
// event record (records/json_dom.h). Throws WorkflowEventReadError also when
// the text is no JSON or goes beyond the parser's limits.
ParsedWorkflowEvent parseWorkflowEventText(QStringView json);

// What a text that should hold a JSON array of events (a call record's
// raw_response) turned out to be.
enum class WorkflowEventArrayRead { read, notArray };

// Reads such a text straight into event records, element by element in
// order: an element that is no object is skipped, and of the others only
// those whose "event" is a text `wanted` accepts are read and handed to
// onEvent (an absent or null "event" is skipped too). Gives notArray for a
// JSON value that is no array. Throws WorkflowEventReadError when the text is
// no JSON, an "event" is neither text nor null, or a wanted event does not
// read.
WorkflowEventArrayRead readWorkflowEventArray(QByteArrayView utf8,
                                              const std::function<bool(std::string_view name)>& wanted,
                                              const std::function<void(WorkflowEvent&&)>& onEvent);

// The printed type name of the event held.
const char* workflowEventTypeName(const WorkflowEvent& event);

namespace detail {
std::optional<WorkflowEvent> tryParseWorkflowEventAs(std::size_t expectedIndex, const char* expectedName,
                                                     const Json& value);

template <typename E, std::size_t I = 0>
consteval std::size_t workflowEventIndex()
{
    static_assert(I < std::variant_size_v<WorkflowEvent>, "not a workflow event type");
    if constexpr (std::is_same_v<E, std::variant_alternative_t<I, WorkflowEvent>>)
        return I;
    else
        return workflowEventIndex<E, I + 1>();
}
} // namespace detail

// The event when the value reads as an event of type E; otherwise nothing, and
// the console shows "解析事件失败: " with the reason.
template <typename E>
std::optional<E> tryParseWorkflowEvent(const Json& value)
{
    auto event = detail::tryParseWorkflowEventAs(detail::workflowEventIndex<E>(), E::typeName, value);
    if (!event)
        return std::nullopt;
    return std::get<E>(std::move(*event));
}

} // namespace mofan
