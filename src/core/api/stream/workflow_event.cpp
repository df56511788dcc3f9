#include "core/api/stream/workflow_event.h"

#include <QDebug>

#include <limits>
#include <string>

namespace mofan {

namespace {

[[noreturn]] void fail(const char* key, const char* expected, const Json& value)
{
    throw WorkflowEventReadError(std::string("\"") + key + "\" is not " + expected + ": " + value.dump());
}

// The member, or null when it is absent or JSON null.
const Json* member(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

QString text(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (!value)
        return {};
    if (!value->is_string())
        fail(key, "a text", *value);
    return QString::fromStdString(value->get_ref<const std::string&>());
}

qint64 toInteger(const char* key, const Json& value)
{
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > std::uint64_t(std::numeric_limits<qint64>::max()))
            fail(key, "an integer", value);
        return qint64(n);
    }
    if (!value.is_number_integer())
        fail(key, "an integer", value);
    return value.get<std::int64_t>();
}

qint64 integer(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    return value ? toInteger(key, *value) : 0;
}

double real(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (!value)
        return 0.0;
    if (!value->is_number())
        fail(key, "a number", *value);
    return value->get<double>();
}

QDateTime seconds(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (!value)
        throw WorkflowEventReadError(std::string("\"") + key + "\" is missing");
    return QDateTime::fromSecsSinceEpoch(toInteger(key, *value));
}

Json anyValue(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() ? Json() : *it;
}

// A nested record; absent reads as the empty object.
const Json& object(const Json& parent, const char* key)
{
    static const Json empty = Json::object();
    const Json* value = member(parent, key);
    if (!value)
        return empty;
    if (!value->is_object())
        fail(key, "an object", *value);
    return *value;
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
    return {text(o, "id"), text(o, "workflow_id"), integer(o, "sequence_number"), seconds(o, "created_at")};
}

NodeStartedData readNodeStartedData(const Json& o)
{
    NodeStartedData d;
    d.id = text(o, "id");
    d.nodeId = text(o, "node_id");
    d.nodeType = text(o, "node_type");
    d.title = text(o, "title");
    d.index = integer(o, "index");
    d.predecessorNodeId = text(o, "predecessor_node_id");
    if (const Json* inputs = member(o, "inputs")) {
        if (!isListOfObjects(*inputs))
            fail("inputs", "a list of objects", *inputs);
        d.inputs = listOfObjects(*inputs);
    }
    d.createdAt = seconds(o, "created_at");
    return d;
}

NodeExecutionMetadata readNodeExecutionMetadata(const Json& o)
{
    NodeExecutionMetadata m;
    m.totalTokens = integer(o, "total_tokens");
    if (member(o, "total_price"))
        m.totalPrice = text(o, "total_price");
    m.currency = text(o, "currency");
    return m;
}

NodeFinishedData readNodeFinishedData(const Json& o)
{
    NodeFinishedData d;
    d.id = text(o, "id");
    d.nodeId = text(o, "node_id");
    d.index = integer(o, "index");
    d.predecessorNodeId = text(o, "predecessor_node_id");
    // Anything but a list of objects reads as no inputs.
    if (const Json* inputs = member(o, "inputs"); inputs && isListOfObjects(*inputs))
        d.inputs = listOfObjects(*inputs);
    d.processData = anyValue(o, "process_data");
    d.outputs = anyValue(o, "outputs");
    d.status = text(o, "status");
    d.error = text(o, "error");
    d.elapsedTime = real(o, "elapsed_time");
    d.executionMetadata = readNodeExecutionMetadata(object(o, "execution_metadata"));
    d.createdAt = seconds(o, "created_at");
    return d;
}

WorkflowFinishedData readWorkflowFinishedData(const Json& o)
{
    WorkflowFinishedData d;
    d.id = text(o, "id");
    d.workflowId = text(o, "workflow_id");
    d.status = text(o, "status");
    d.outputs = anyValue(o, "outputs");
    d.error = text(o, "error");
    d.elapsedTime = real(o, "elapsed_time");
    d.totalTokens = integer(o, "total_tokens");
    d.totalSteps = integer(o, "total_steps");
    d.createdAt = seconds(o, "created_at");
    d.finishedAt = seconds(o, "finished_at");
    return d;
}

TokenUsage readTokenUsage(const Json& o)
{
    TokenUsage u;
    u.promptTokens = integer(o, "prompt_tokens");
    u.promptUnitPrice = text(o, "prompt_unit_price");
    u.promptPriceUnit = text(o, "prompt_price_unit");
    u.promptPrice = text(o, "prompt_price");
    u.completionTokens = integer(o, "completion_tokens");
    u.completionUnitPrice = text(o, "completion_unit_price");
    u.completionPriceUnit = text(o, "completion_price_unit");
    u.completionPrice = text(o, "completion_price");
    u.totalTokens = integer(o, "total_tokens");
    u.totalPrice = text(o, "total_price");
    u.currency = text(o, "currency");
    u.latency = real(o, "latency");
    return u;
}

WorkflowEvent readMessageEvent(const Json& o)
{
    return MessageEvent{text(o, "event"), text(o, "message_id"), integer(o, "created_at"),
                        text(o, "task_id"),  text(o, "id"),         text(o, "answer")};
}

WorkflowEvent readMessageEndEvent(const Json& o)
{
    return MessageEndEvent{text(o, "event"),   text(o, "message_id"), integer(o, "created_at"),
                           text(o, "task_id"), text(o, "id"),
                           MessageEndMetadata{readTokenUsage(object(object(o, "metadata"), "usage"))}};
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
    const auto it = o.find("event");
    const Json* name = it == o.end() ? nullptr : &*it;
    const std::string* kind = name && name->is_string() ? &name->get_ref<const std::string&>() : nullptr;
    if (kind) {
        if (*kind == "workflow_started")
            return WorkflowEvent(WorkflowStartedEvent{text(o, "task_id"), text(o, "workflow_run_id"), text(o, "event"),
                                                      readWorkflowStartedData(object(o, "data"))});
        if (*kind == "node_started")
            return WorkflowEvent(NodeStartedEvent{text(o, "task_id"), text(o, "workflow_run_id"), text(o, "event"),
                                                  readNodeStartedData(object(o, "data"))});
        if (*kind == "node_finished")
            return WorkflowEvent(NodeFinishedEvent{text(o, "task_id"), text(o, "workflow_run_id"), text(o, "event"),
                                                   readNodeFinishedData(object(o, "data"))});
        if (*kind == "text_chunk")
            return WorkflowEvent(TextChunkEvent{text(o, "event"), text(o, "workflow_run_id"), text(o, "task_id"),
                                                TextChunkData{text(object(o, "data"), "text")}});
        if (*kind == "workflow_finished")
            return WorkflowEvent(WorkflowFinishedEvent{text(o, "task_id"), text(o, "workflow_run_id"),
                                                       text(o, "event"), readWorkflowFinishedData(object(o, "data"))});
        if (*kind == "ping")
            return WorkflowEvent(PingEvent{text(o, "event"), seconds(o, "timestamp")});
        if (*kind == "message")
            return readMessageEvent(o);
        if (*kind == "message_end")
            return readMessageEndEvent(o);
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
