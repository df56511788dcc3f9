#include "core/api/stream/workflow_event.h"

#include "records/json_read.h"

#include <QDebug>

#include <optional>
#include <string>

namespace mofan {

namespace {

// The event's rule for members: absent or null reads as "", 0, 0.0 or the
// empty object; present with the wrong kind fails the reading.
const Json& nested(const Json& parent, const char* key)
{
    static const Json empty = Json::object();
    const Json* value = optionalObject(parent, key);
    return value ? *value : empty;
}

QDateTime seconds(const Json& object, const char* key)
{
    return QDateTime::fromSecsSinceEpoch(requireInt(object, key));
}

// The member as it is; absent reads as null.
Json anyValue(const Json& object, const char* key)
{
    const Json* value = findMember(object, key);
    return value ? *value : Json();
}

bool isListOfObjects(const Json& value)
{
    if (!value.is_array())
        return false;
    for (const Json& item : value)
        if (!item.is_object())
            return false;
    return true;
}

std::vector<Json> listOfObjects(const Json& value)
{
    return std::vector<Json>(value.begin(), value.end());
}

WorkflowStartedData readWorkflowStartedData(const Json& o)
{
    return {optionalText(o, "id").valueOr({}), optionalText(o, "workflow_id").valueOr({}),
            optionalInt(o, "sequence_number").valueOr(0), seconds(o, "created_at")};
}

NodeStartedData readNodeStartedData(const Json& o)
{
    NodeStartedData d;
    d.id = optionalText(o, "id").valueOr({});
    d.nodeId = optionalText(o, "node_id").valueOr({});
    d.nodeType = optionalText(o, "node_type").valueOr({});
    d.title = optionalText(o, "title").valueOr({});
    d.index = optionalInt(o, "index").valueOr(0);
    d.predecessorNodeId = optionalText(o, "predecessor_node_id").valueOr({});
    if (const Json* inputs = optionalList(o, "inputs")) {
        if (!isListOfObjects(*inputs))
            throw WorkflowEventReadError("\"inputs\" is not a list of objects: " + inputs->dump());
        d.inputs = listOfObjects(*inputs);
    }
    d.createdAt = seconds(o, "created_at");
    return d;
}

NodeExecutionMetadata readNodeExecutionMetadata(const Json& o)
{
    NodeExecutionMetadata m;
    m.totalTokens = optionalInt(o, "total_tokens").valueOr(0);
    if (const auto price = optionalText(o, "total_price"))
        m.totalPrice = *price;
    m.currency = optionalText(o, "currency").valueOr({});
    return m;
}

NodeFinishedData readNodeFinishedData(const Json& o)
{
    NodeFinishedData d;
    d.id = optionalText(o, "id").valueOr({});
    d.nodeId = optionalText(o, "node_id").valueOr({});
    d.index = optionalInt(o, "index").valueOr(0);
    d.predecessorNodeId = optionalText(o, "predecessor_node_id").valueOr({});
    // Anything but a list of objects reads as no inputs.
    if (const Json& inputs = readList(o, "inputs"); isListOfObjects(inputs))
        d.inputs = listOfObjects(inputs);
    d.processData = anyValue(o, "process_data");
    d.outputs = anyValue(o, "outputs");
    d.status = optionalText(o, "status").valueOr({});
    d.error = optionalText(o, "error").valueOr({});
    d.elapsedTime = optionalDouble(o, "elapsed_time").valueOr(0.0);
    d.executionMetadata = readNodeExecutionMetadata(nested(o, "execution_metadata"));
    d.createdAt = seconds(o, "created_at");
    return d;
}

WorkflowFinishedData readWorkflowFinishedData(const Json& o)
{
    WorkflowFinishedData d;
    d.id = optionalText(o, "id").valueOr({});
    d.workflowId = optionalText(o, "workflow_id").valueOr({});
    d.status = optionalText(o, "status").valueOr({});
    d.outputs = anyValue(o, "outputs");
    d.error = optionalText(o, "error").valueOr({});
    d.elapsedTime = optionalDouble(o, "elapsed_time").valueOr(0.0);
    d.totalTokens = optionalInt(o, "total_tokens").valueOr(0);
    d.totalSteps = optionalInt(o, "total_steps").valueOr(0);
    d.createdAt = seconds(o, "created_at");
    d.finishedAt = seconds(o, "finished_at");
    return d;
}

TokenUsage readTokenUsage(const Json& o)
{
    TokenUsage u;
    u.promptTokens = optionalInt(o, "prompt_tokens").valueOr(0);
    u.promptUnitPrice = optionalText(o, "prompt_unit_price").valueOr({});
    u.promptPriceUnit = optionalText(o, "prompt_price_unit").valueOr({});
    u.promptPrice = optionalText(o, "prompt_price").valueOr({});
    u.completionTokens = optionalInt(o, "completion_tokens").valueOr(0);
    u.completionUnitPrice = optionalText(o, "completion_unit_price").valueOr({});
    u.completionPriceUnit = optionalText(o, "completion_price_unit").valueOr({});
    u.completionPrice = optionalText(o, "completion_price").valueOr({});
    u.totalTokens = optionalInt(o, "total_tokens").valueOr(0);
    u.totalPrice = optionalText(o, "total_price").valueOr({});
    u.currency = optionalText(o, "currency").valueOr({});
    u.latency = optionalDouble(o, "latency").valueOr(0.0);
    return u;
}

WorkflowEvent readMessageEvent(const Json& o)
{
    return MessageEvent{optionalText(o, "event").valueOr({}),   optionalText(o, "message_id").valueOr({}),
                        optionalInt(o, "created_at").valueOr(0), optionalText(o, "task_id").valueOr({}),
                        optionalText(o, "id").valueOr({}),      optionalText(o, "answer").valueOr({})};
}

WorkflowEvent readMessageEndEvent(const Json& o)
{
    return MessageEndEvent{optionalText(o, "event").valueOr({}),   optionalText(o, "message_id").valueOr({}),
                           optionalInt(o, "created_at").valueOr(0), optionalText(o, "task_id").valueOr({}),
                           optionalText(o, "id").valueOr({}),
                           MessageEndMetadata{readTokenUsage(nested(nested(o, "metadata"), "usage"))}};
}

// The event of a known kind; nothing for any other kind.
std::optional<WorkflowEvent> readEvent(const std::string& kind, const Json& o)
{
    const auto text = [&o](const char* key) { return optionalText(o, key).valueOr({}); };
    if (kind == "workflow_started")
        return WorkflowStartedEvent{text("task_id"), text("workflow_run_id"), text("event"),
                                    readWorkflowStartedData(nested(o, "data"))};
    if (kind == "node_started")
        return NodeStartedEvent{text("task_id"), text("workflow_run_id"), text("event"),
                                readNodeStartedData(nested(o, "data"))};
    if (kind == "node_finished")
        return NodeFinishedEvent{text("task_id"), text("workflow_run_id"), text("event"),
                                 readNodeFinishedData(nested(o, "data"))};
    if (kind == "text_chunk")
        return TextChunkEvent{text("event"), text("workflow_run_id"), text("task_id"),
                              TextChunkData{optionalText(nested(o, "data"), "text").valueOr({})}};
    if (kind == "workflow_finished")
        return WorkflowFinishedEvent{text("task_id"), text("workflow_run_id"), text("event"),
                                     readWorkflowFinishedData(nested(o, "data"))};
    if (kind == "ping")
        return PingEvent{text("event"), seconds(o, "timestamp")};
    if (kind == "message")
        return readMessageEvent(o);
    if (kind == "message_end")
        return readMessageEndEvent(o);
    return std::nullopt;
}

std::string utf8(const QString& s)
{
    return s.toStdString();
}

QString eventValueText(const Json* value)
{
    if (!value || value->is_null())
        return QStringLiteral("null");
    if (value->is_string())
        return QString::fromStdString(value->get_ref<const std::string&>());
    return QString::fromStdString(value->dump());
}

} // namespace

ParsedWorkflowEvent parseWorkflowEvent(const Json& o)
{
    if (!o.is_object())
        throw WorkflowEventReadError("a workflow event is not an object: " + o.dump());
    const Json* name = findMember(o, "event");
    if (name && name->is_string()) {
        try {
            if (auto event = readEvent(name->get_ref<const std::string&>(), o))
                return std::move(*event);
        } catch (const JsonReadError& e) {
            throw WorkflowEventReadError(e.what());
        }
    }
    return QStringLiteral("Unknown event: ") + eventValueText(name) + QLatin1Char('\n');
}

const char* workflowEventTypeName(const WorkflowEvent& event)
{
    return std::visit([](const auto& e) { return std::decay_t<decltype(e)>::typeName; }, event);
}

namespace detail {

std::optional<WorkflowEvent> tryParseWorkflowEventAs(std::size_t expectedIndex, const char* expectedName,
                                                     const Json& value)
{
    QString error;
    try {
        ParsedWorkflowEvent parsed = parseWorkflowEvent(value);
        if (auto* event = std::get_if<WorkflowEvent>(&parsed)) {
            if (event->index() == expectedIndex)
                return std::move(*event);
            error = QStringLiteral("%1 is not a %2").arg(QLatin1String(workflowEventTypeName(*event)),
                                                         QLatin1String(expectedName));
        } else {
            error = std::get<QString>(parsed).trimmed();
        }
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    qDebug().noquote() << QStringLiteral("解析事件失败: ") + error;
    return std::nullopt;
}

} // namespace detail

Json MessageEvent::toJson() const
{
    return Json{{"event", utf8(event)}, {"message_id", utf8(messageId)}, {"created_at", createdAt},
                {"task_id", utf8(taskId)}, {"id", utf8(id)},             {"answer", utf8(answer)}};
}

Json TokenUsage::toJson() const
{
    return Json{{"prompt_tokens", promptTokens},
                {"prompt_unit_price", utf8(promptUnitPrice)},
                {"prompt_price_unit", utf8(promptPriceUnit)},
                {"prompt_price", utf8(promptPrice)},
                {"completion_tokens", completionTokens},
                {"completion_unit_price", utf8(completionUnitPrice)},
                {"completion_price_unit", utf8(completionPriceUnit)},
                {"completion_price", utf8(completionPrice)},
                {"total_tokens", totalTokens},
                {"total_price", utf8(totalPrice)},
                {"currency", utf8(currency)},
                {"latency", latency}};
}

Json MessageEndMetadata::toJson() const
{
    return Json{{"usage", usage.toJson()}};
}

Json MessageEndEvent::toJson() const
{
    return Json{{"event", utf8(event)},     {"message_id", utf8(messageId)}, {"created_at", createdAt},
                {"task_id", utf8(taskId)}, {"id", utf8(id)},               {"metadata", metadata.toJson()}};
}

} // namespace mofan
