/*
 * Turns the JSON of workflow events into typed event records, and writes the message events back
 * to JSON. A text goes through the simdjson parser first and falls back to a Json value when that
 * gives no root; JsonMembers and DomMembers put the same questions to either form, so the reading
 * templates exist once. Control runs from an entry point to readObject, which takes the "event"
 * name, then to readEvent, which picks the reader for that kind. The small helpers below throw
 * JsonReadError, and readObject turns it into WorkflowEventReadError. The array reader filters by
 * name before it goes down the same path.
 */
#include "core/api/stream/workflow_event.h"

#include "records/json_dom.h"
#include "records/json_read.h"

#include <QDebug>

#include <optional>
#include <string>

namespace mofan {

namespace {

// Members of one event object, read the same way whether the object is a
// Json value or an element of the parsed text (the fast way for "data:"
// blocks). Of a repeated key the last value counts, as in a Json value.
class JsonMembers {
public:
    // Keeps a pointer and copies nothing, so the Json object must outlive this reader and the
    // members found through it.
    explicit JsonMembers(const Json& object) : object_(&object) {}

    // A null pointer stands for an absent member. The other questions follow the pointer
    // unchecked, so absent() has to be asked first.
    class Member {
    public:
        explicit Member(const Json* value) : value_(value) {}
        bool absent() const { return !value_; }
        bool isNull() const { return value_->is_null(); }
        bool isString() const { return value_->is_string(); }
        std::optional<QString> text() const
        {
            return isString() ? std::optional(QString::fromStdString(value_->get_ref<const std::string&>())) : std::nullopt;
        }
        // Call it after isString() has said yes. The view refers to the string inside the Json
        // value and ends with it.
        std::string_view utf8() const { return value_->get_ref<const std::string&>(); }
        // An integer that fits 64 bits.
        std::optional<std::int64_t> integer() const
        {
            // Unsigned values count as integers here, so the upper bound is checked as well:
            // 9223372036854775808 is one above INT64_MAX and would turn negative in the
            // conversion, so it gives nothing.
            if (!value_->is_number_integer()
                || (value_->is_number_unsigned() && value_->get<std::uint64_t>() > std::uint64_t(INT64_MAX)))
                return std::nullopt;
            return value_->get<std::int64_t>();
        }
        std::optional<double> number() const
        {
            // Whole numbers pass too: 3 reads as 3.0.
            return value_->is_number() ? std::optional(value_->get<double>()) : std::nullopt;
        }
        std::optional<JsonMembers> object() const
        {
            return value_->is_object() ? std::optional(JsonMembers(*value_)) : std::nullopt;
        }
        bool isArray() const { return value_->is_array(); }
        // The entries, when every one is an object.
        std::optional<std::vector<Json>> objects() const
        {
            // Ask isArray() first, because this loop would walk the values of an object just as
            // well. One entry of another kind refuses the whole list: [{}, 3] gives nothing, while
            // [] gives an empty vector, which is a success.
            for (const Json& item : *value_)
                if (!item.is_object())
                    return std::nullopt;
            return std::vector<Json>(value_->begin(), value_->end());
        }
        Json json() const { return *value_; }

    private:
        const Json* value_;
    };

    Member find(std::string_view key) const { return Member(findMember(*object_, key)); }
    static JsonMembers empty()
    {
        // Static, because the returned reader keeps a pointer to it; a local object would be gone
        // by the time the pointer is used.
        static const Json none = Json::object();
        return JsonMembers(none);
    }

private:
    const Json* object_;
};

// The simdjson side of the same interface; the reading templates rely on both classes having the
// same method names and meanings. Its elements are light handles into the parsed document, so the
// JsonDom must stay alive while they are in use. No object at all behaves like an empty one.
class DomMembers {
public:
    // depth: the arrays and objects around the object.
    DomMembers(std::optional<simdjson::dom::object> object, int depth) : object_(object), depth_(depth) {}

    class Member {
    public:
        Member() = default;
        Member(simdjson::dom::element value, int depth) : value_(value), depth_(depth) {}
        bool absent() const { return !value_; }
        bool isNull() const { return value_->is_null(); }
        bool isString() const { return value_->is_string(); }
        std::optional<QString> text() const
        {
            if (!isString())
                return std::nullopt;
            const std::string_view text = utf8();
            return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        }
        // value_unsafe() skips simdjson's error check, so the kind must have been tested before;
        // the same goes for the other getters here.
        std::string_view utf8() const { return value_->get_string().value_unsafe(); }
        std::optional<std::int64_t> integer() const
        {
            // Agrees with JsonMembers: 1.0 and 9223372036854775808 both give nothing.
            if (!value_->is_int64())
                return std::nullopt;
            return value_->get_int64().value_unsafe();
        }
        std::optional<double> number() const
        {
            // get_double() converts whole numbers, so 3 gives 3.0 here as well.
            return value_->is_number() ? std::optional(value_->get_double().value_unsafe()) : std::nullopt;
        }
        std::optional<DomMembers> object() const
        {
            if (!value_->is_object())
                return std::nullopt;
            return DomMembers(value_->get_object().value_unsafe(), depth_ + 1);
        }
        bool isArray() const { return value_->is_array(); }
        std::optional<std::vector<Json>> objects() const
        {
            std::vector<Json> out;
            // Named first: value_unsafe() refers into the temporary result.
            const simdjson::dom::array items = value_->get_array().value_unsafe();
            for (const simdjson::dom::element item : items) {
                if (!item.is_object())
                    return std::nullopt;
                // An entry lies one level deeper than the list that holds it.
                out.push_back(jsonFromDom(item, depth_ + 1));
            }
            return out;
        }
        Json json() const { return jsonFromDom(*value_, depth_); }

    private:
        std::optional<simdjson::dom::element> value_;
        int depth_ = 0;
    };

    Member find(std::string_view key) const
    {
        Member found;
        if (object_) {
            // The loop runs on after a match on purpose: with {"a":1,"a":2} the later field
            // overwrites the first and 2 is found. Stopping early would make the two readers
            // disagree on repeated keys.
            for (const simdjson::dom::key_value_pair field : *object_) {
                if (field.key == key)
                    found = Member(field.value, depth_ + 1);
            }
        }
        return found;
    }
    static DomMembers empty() { return DomMembers(std::nullopt, 0); }

private:
    std::optional<simdjson::dom::object> object_;
    int depth_;
};

[[noreturn]] void wrongKind(std::string_view key, const char* expected)
{
    throw JsonReadError(std::string(key), std::string("is not ") + expected);
}

// The event's rule for members: absent or null reads as "", 0, 0.0 or the
// empty object; present with the wrong kind fails the reading. `get` gives
// the member's value when it is of the kind.
template <typename Members, typename Get>
auto optionalMember(const Members& o, std::string_view key, const char* kind, Get get)
{
    const auto m = o.find(key);
    // The type is the std::optional that get returns, so it starts out empty. An empty result
    // tells the caller to apply its own default.
    decltype(get(m)) value;
    if (m.absent() || m.isNull())
        return value;
    value = get(m);
    // The member is present and not null here, so an empty value can mean nothing but the wrong
    // kind. For "index", null gives 0 but "3" in quotes throws.
    if (!value)
        wrongKind(key, kind);
    return value;
}

template <typename Members>
QString text(const Members& o, std::string_view key)
{
    return optionalMember(o, key, "a text", [](const auto& m) { return m.text(); }).value_or(QString());
}

template <typename Members>
qint64 integer(const Members& o, std::string_view key)
{
    return optionalMember(o, key, "an integer", [](const auto& m) { return m.integer(); }).value_or(0);
}

template <typename Members>
double real(const Members& o, std::string_view key)
{
    return optionalMember(o, key, "a number", [](const auto& m) { return m.number(); }).value_or(0.0);
}

// An absent object reads as an empty one, so what happens next depends on its members: a
// "text_chunk" without "data" gives an empty text, while a "node_started" without it fails on the
// missing "created_at".
template <typename Members>
Members nested(const Members& o, std::string_view key)
{
    return optionalMember(o, key, "an object", [](const auto& m) { return m.object(); }).value_or(Members::empty());
}

// Must be present.
template <typename Members>
QDateTime seconds(const Members& o, std::string_view key)
{
    const auto m = o.find(key);
    if (m.absent())
        throw JsonReadError(std::string(key), "is missing");
    // Null is not let through as in optionalMember: integer() gives nothing for it, and the read
    // fails. So does a fraction such as 1.5.
    const auto value = m.integer();
    if (!value)
        wrongKind(key, "an integer");
    return QDateTime::fromSecsSinceEpoch(*value);
}

// The member as it is; absent reads as null.
template <typename Members>
Json anyValue(const Members& o, std::string_view key)
{
    // Takes any kind of value without a check, so an absent member and an explicit null come out
    // alike.
    const auto m = o.find(key);
    return m.absent() ? Json() : m.json();
}

template <typename Members>
WorkflowStartedData readWorkflowStartedData(const Members& o)
{
    // Filled by position, so the order must follow the fields of WorkflowStartedData; the two
    // texts could be swapped without a compile error.
    return {text(o, "id"), text(o, "workflow_id"), integer(o, "sequence_number"), seconds(o, "created_at")};
}

template <typename Members>
NodeStartedData readNodeStartedData(const Members& o)
{
    NodeStartedData d;
    d.id = text(o, "id");
    d.nodeId = text(o, "node_id");
    d.nodeType = text(o, "node_type");
    d.title = text(o, "title");
    d.index = integer(o, "index");
    d.predecessorNodeId = text(o, "predecessor_node_id");
    // Stricter than the same member in readNodeFinishedData: absent or null leaves the list empty,
    // but any other kind, or a list with one entry that is no object, fails the event.
    if (const auto inputs = o.find("inputs"); !inputs.absent() && !inputs.isNull()) {
        if (!inputs.isArray())
            wrongKind("inputs", "a list");
        auto objects = inputs.objects();
        // Already the outward error type, so it passes through the catch in readObject unchanged,
        // with the offending list in its message.
        if (!objects)
            throw WorkflowEventReadError("\"inputs\" is not a list of objects: " + inputs.json().dump());
        d.inputs = std::move(*objects);
    }
    d.createdAt = seconds(o, "created_at");
    return d;
}

template <typename Members>
NodeExecutionMetadata readNodeExecutionMetadata(const Members& o)
{
    NodeExecutionMetadata m;
    m.totalTokens = integer(o, "total_tokens");
    // Does not go through text(), whose default is the empty text: absent or null must leave the
    // "0.0" the struct starts with. A price sent as a JSON number is refused.
    if (const auto price = optionalMember(o, "total_price", "a text", [](const auto& m) { return m.text(); }))
        m.totalPrice = *price;
    m.currency = text(o, "currency");
    return m;
}

template <typename Members>
NodeFinishedData readNodeFinishedData(const Members& o)
{
    NodeFinishedData d;
    d.id = text(o, "id");
    d.nodeId = text(o, "node_id");
    d.index = integer(o, "index");
    d.predecessorNodeId = text(o, "predecessor_node_id");
    // Anything but a list of objects reads as no inputs.
    if (const auto inputs = o.find("inputs"); !inputs.absent() && inputs.isArray()) {
        // A mixed list is dropped whole: [{"a":1}, 2] leaves no inputs, not the first entry alone.
        if (auto objects = inputs.objects())
            d.inputs = std::move(*objects);
    }
    d.processData = anyValue(o, "process_data");
    d.outputs = anyValue(o, "outputs");
    d.status = text(o, "status");
    d.error = text(o, "error");
    d.elapsedTime = real(o, "elapsed_time");
    // Without this member the metadata keeps its defaults: 0 tokens, price "0.0" and no currency.
    d.executionMetadata = readNodeExecutionMetadata(nested(o, "execution_metadata"));
    d.createdAt = seconds(o, "created_at");
    return d;
}

template <typename Members>
WorkflowFinishedData readWorkflowFinishedData(const Members& o)
{
    WorkflowFinishedData d;
    d.id = text(o, "id");
    d.workflowId = text(o, "workflow_id");
    d.status = text(o, "status");
    d.outputs = anyValue(o, "outputs");
    // A null "error" reads as the empty text, the same as an absent one.
    d.error = text(o, "error");
    d.elapsedTime = real(o, "elapsed_time");
    d.totalTokens = integer(o, "total_tokens");
    d.totalSteps = integer(o, "total_steps");
    // Both time stamps are required, so a finished event lacking either one is refused as a whole.
    d.createdAt = seconds(o, "created_at");
    d.finishedAt = seconds(o, "finished_at");
    return d;
}

// Has no required member, so an empty object gives zeros and empty texts. Prices must come as
// texts and token counts as integers; a number in quotes fails the event.
template <typename Members>
TokenUsage readTokenUsage(const Members& o)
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

// The event of a known kind; nothing for any other kind.
template <typename Members>
std::optional<WorkflowEvent> readEvent(std::string_view kind, const Members& o)
{
    // The events below are filled by position, and the field order differs between the structs.
    // Most fields are texts, so a swap would still compile and put values in the wrong place.
    if (kind == "workflow_started")
        return WorkflowStartedEvent{text(o, "task_id"), text(o, "workflow_run_id"), text(o, "event"),
                                    readWorkflowStartedData(nested(o, "data"))};
    if (kind == "node_started")
        return NodeStartedEvent{text(o, "task_id"), text(o, "workflow_run_id"), text(o, "event"),
                                readNodeStartedData(nested(o, "data"))};
    if (kind == "node_finished")
        return NodeFinishedEvent{text(o, "task_id"), text(o, "workflow_run_id"), text(o, "event"),
                                 readNodeFinishedData(nested(o, "data"))};
    // This struct begins with the event name and ends its ids with the task, unlike the node and
    // workflow events around it.
    if (kind == "text_chunk")
        return TextChunkEvent{text(o, "event"), text(o, "workflow_run_id"), text(o, "task_id"),
                              TextChunkData{text(nested(o, "data"), "text")}};
    if (kind == "workflow_finished")
        return WorkflowFinishedEvent{text(o, "task_id"), text(o, "workflow_run_id"), text(o, "event"),
                                     readWorkflowFinishedData(nested(o, "data"))};
    if (kind == "ping")
        return PingEvent{text(o, "event"), seconds(o, "timestamp")};
    // Here "created_at" is a plain integer, not a time stamp read by seconds(), so a message
    // without it gets 0 instead of failing.
    if (kind == "message")
        return MessageEvent{text(o, "event"), text(o, "message_id"), integer(o, "created_at"),
                            text(o, "task_id"),  text(o, "id"),         text(o, "answer")};
    // Two levels down: if either "metadata" or "usage" is absent or null, the usage comes out with
    // its defaults.
    if (kind == "message_end")
        return MessageEndEvent{text(o, "event"), text(o, "message_id"), integer(o, "created_at"),
                               text(o, "task_id"), text(o, "id"),
                               MessageEndMetadata{readTokenUsage(nested(nested(o, "metadata"), "usage"))}};
    return std::nullopt;
}

// A text name is tried against the known kinds first. Any other name, and a name that is no text,
// ends in the "Unknown event" text instead of an error.
template <typename Members>
ParsedWorkflowEvent readObject(const Members& o)
{
    const auto name = o.find("event");
    if (!name.absent() && name.isString()) {
        try {
            if (auto event = readEvent(name.utf8(), o))
                return std::move(*event);
        } catch (const JsonReadError& e) {
            // Keeps the message and changes the type, so that callers have one error type to catch
            // for an unreadable member.
            throw WorkflowEventReadError(e.what());
        }
    }
    // An absent name and a null one both print as null. A text prints without quotes and anything
    // else as its JSON: "foo" gives "Unknown event: foo" and 7 gives "Unknown event: 7", each with
    // a line break at the end.
    QString value = QStringLiteral("null");
    if (!name.absent() && !name.isNull())
        value = name.isString() ? *name.text() : QString::fromStdString(name.json().dump());
    return QStringLiteral("Unknown event: ") + value + QLatin1Char('\n');
}

// Json holds its strings as UTF-8 in std::string, so a QString needs this step before it can go
// in.
std::string utf8(const QString& s)
{
    return s.toStdString();
}

} // namespace

ParsedWorkflowEvent parseWorkflowEvent(const Json& o)
{
    // The readers look up members by key, so a value that has none is turned away here, with its
    // JSON in the message.
    if (!o.is_object())
        throw WorkflowEventReadError("a workflow event is not an object: " + o.dump());
    return readObject(JsonMembers(o));
}

ParsedWorkflowEvent parseWorkflowEventText(QStringView json)
{
    // Named, so that the bytes the parser is given a view of outlive dom.
    const QByteArray bytes = json.toUtf8();
    try {
        const JsonDom dom(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        // No root from the fast parser is not yet a failure: the text is taken as a Json value and
        // goes through the other entry point, with the same rules.
        if (!dom.root())
            return parseWorkflowEvent(dom.slowly());
        const simdjson::dom::element root = *dom.root();
        if (!root.is_object())
            throw WorkflowEventReadError("a workflow event is not an object: " + jsonFromDom(root, 0).dump());
        // The event holds its own copies of the texts and Json values, so it stays valid after dom
        // is gone.
        return readObject(DomMembers(root.get_object().value_unsafe(), 0));
    } catch (const JsonParseError& e) {
        // Errors from reading the event are not JsonParseError and leave the function as they were
        // thrown.
        throw WorkflowEventReadError(e.what());
    }
}

namespace {

// One element of an event array: skipped, or read when wanted.
template <typename Members>
void readArrayElement(const Members& o, const std::function<bool(std::string_view)>& wanted,
                      const std::function<void(WorkflowEvent&&)>& onEvent)
{
    const auto name = o.find("event");
    if (name.absent() || name.isNull())
        return;
    // Comes before the filter, so a name such as 7 stops the whole array even if no such event is
    // wanted.
    if (!name.isString())
        throw WorkflowEventReadError("an event name is not a text: " + name.json().dump());
    // Asking before reading saves the work for unwanted events and keeps a malformed one from
    // failing the array. The view refers to the parsed JSON, so the callback must copy the name if
    // it wants to keep it.
    if (!wanted(name.utf8()))
        return;
    ParsedWorkflowEvent parsed = readObject(o);
    // A name that wanted accepts but readEvent does not know gives a text here, and that element
    // is dropped without a word.
    if (auto* event = std::get_if<WorkflowEvent>(&parsed))
        onEvent(std::move(*event));
}

} // namespace

// Events are handed over as the loop goes, so when a later element throws, onEvent has already
// received the earlier ones. A caller that needs all or nothing must collect them and discard them
// on an error.
WorkflowEventArrayRead readWorkflowEventArray(QByteArrayView utf8,
                                              const std::function<bool(std::string_view name)>& wanted,
                                              const std::function<void(WorkflowEvent&&)>& onEvent)
{
    try {
        const JsonDom dom(std::string_view(utf8.data(), static_cast<std::size_t>(utf8.size())));
        if (!dom.root()) {
            const Json value = dom.slowly();
            if (!value.is_array())
                return WorkflowEventArrayRead::notArray;
            // Must treat elements exactly as the simdjson loop below does, since which of the two
            // runs depends on the parser and not on the caller.
            for (const Json& item : value)
                if (item.is_object())
                    readArrayElement(JsonMembers(item), wanted, onEvent);
            return WorkflowEventArrayRead::read;
        }
        const simdjson::dom::element root = *dom.root();
        if (!root.is_array())
            return WorkflowEventArrayRead::notArray;
        const simdjson::dom::array items = root.get_array().value_unsafe();
        // The depth is 1 because the array itself lies around each element.
        for (const simdjson::dom::element item : items)
            if (item.is_object())
                readArrayElement(DomMembers(item.get_object().value_unsafe(), 1), wanted, onEvent);
        return WorkflowEventArrayRead::read;
    } catch (const JsonParseError& e) {
        throw WorkflowEventReadError(e.what());
    }
}

const char* workflowEventTypeName(const WorkflowEvent& event)
{
    // The lambda gets a const reference, and std::decay_t strips that to reach the static member
    // of the event type. The pointer is to a string literal, so it may be kept after the event is
    // gone.
    return std::visit([](const auto& e) { return std::decay_t<decltype(e)>::typeName; }, event);
}

namespace detail {

// Brings three kinds of failure to one log line and an empty result: another event type, an
// unknown name, and a value that does not read.
std::optional<WorkflowEvent> tryParseWorkflowEventAs(std::size_t expectedIndex, const char* expectedName,
                                                     const Json& value)
{
    QString error;
    try {
        ParsedWorkflowEvent parsed = parseWorkflowEvent(value);
        if (auto* event = std::get_if<WorkflowEvent>(&parsed)) {
            // The index test is what lets tryParseWorkflowEvent call std::get without risk of a
            // throw. For PingEvent the expected index is 5; a message event has 6 and logs
            // "MessageEvent is not a PingEvent".
            if (event->index() == expectedIndex)
                return std::move(*event);
            error = QStringLiteral("%1 is not a %2").arg(QLatin1String(workflowEventTypeName(*event)),
                                                         QLatin1String(expectedName));
        } else {
            // The unknown-event text ends in a line break, which trimmed() takes off for the log
            // line.
            error = std::get<QString>(parsed).trimmed();
        }
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    // noquote() stops QDebug from putting the text in quotes and escaping characters in it.
    qDebug().noquote() << QStringLiteral("解析事件失败: ") + error;
    return std::nullopt;
}

} // namespace detail

// Uses the keys readEvent asks for, so the result can be parsed again. The name is written as
// held, so that works while event is still "message".
Json MessageEvent::toJson() const
{
    return Json{{"event", utf8(event)}, {"message_id", utf8(messageId)}, {"created_at", createdAt},
                {"task_id", utf8(taskId)}, {"id", utf8(id)},             {"answer", utf8(answer)}};
}

// Counts go out as numbers and prices as texts, the kinds readTokenUsage insists on.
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
    // The double braces matter: they make an object with the key "usage", where single ones would
    // make a list of two entries.
    return Json{{"usage", usage.toJson()}};
}

// Gives the nesting "metadata", then "usage", that readEvent walks down for a "message_end".
Json MessageEndEvent::toJson() const
{
    return Json{{"event", utf8(event)},     {"message_id", utf8(messageId)}, {"created_at", createdAt},
                {"task_id", utf8(taskId)}, {"id", utf8(id)},               {"metadata", metadata.toJson()}};
}

} // namespace mofan
