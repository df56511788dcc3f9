/*
 * Decides whether an HTTP reply is a success by its JSON envelope of "code", "msg" and "data".
 * Apart from 401, the HTTP status is not looked at. The body is parsed into a simdjson document,
 * or into a Json value when that has no root, and one template reads both through paired
 * overloads. Accepted data goes to the caller's reader, while the returned result carries the
 * message; the overload without a reader collects the data into the result as well.
 */
#include "core/api/api_envelope.h"

#include "core/api/unauthorized_signal.h"
#include "core/logging/log.h"
#include "records/json_dom_read.h"
#include "records/text.h"

#include <memory>
#include <optional>
#include <string_view>

namespace mofan {

namespace {

using EnvelopeDomType = simdjson::dom::element_type;

// Used when there is no usable message in the reply: the raw body becomes the failure's text.
Result<ApiResult> bodyFailure(const HttpReply& reply)
{
    return Result<ApiResult>::left(ApiFailure(false, {}, reply.bodyText(), ErrorCode::Internal));
}

// The envelope's parts, asked the same way of a Json value and of an element.
bool isEnvelopeObject(const Json& value)
{
    return value.is_object();
}
bool isEnvelopeObject(simdjson::dom::element value)
{
    return value.type() == EnvelopeDomType::OBJECT;
}

// A member that is null counts as missing, so "data": null and no "data" at all take the same path
// below.
const Json* envelopeMember(const Json& envelope, std::string_view key)
{
    const Json* member = findMember(envelope, key);
    return member && !member->is_null() ? member : nullptr;
}
std::optional<simdjson::dom::element> envelopeMember(simdjson::dom::element envelope, std::string_view key)
{
    const std::optional<simdjson::dom::element> member = findMember(envelope, key);
    if (member && member->type() != EnvelopeDomType::NULL_VALUE)
        return member;
    return std::nullopt;
}

std::optional<QString> envelopeText(const Json& value)
{
    if (!value.is_string())
        return std::nullopt;
    return fromUtf8(value.get_ref<const std::string&>());
}
std::optional<QString> envelopeText(simdjson::dom::element value)
{
    if (value.type() != EnvelopeDomType::STRING)
        return std::nullopt;
    return fromUtf8(value.get_string().value_unsafe());
}

// Only a number counts, so 0 and 0.0 mean accepted, but the text "0" does not.
bool isZero(const Json& value)
{
    return value.is_number() && value == 0;
}
bool isZero(simdjson::dom::element value)
{
    // The parser keeps integers and fractions as separate types, and value_unsafe skips the type
    // check, so each getter may run only under its own case.
    switch (value.type()) {
    case EnvelopeDomType::INT64:
        return value.get_int64().value_unsafe() == 0;
    case EnvelopeDomType::UINT64:
        return value.get_uint64().value_unsafe() == 0;
    case EnvelopeDomType::DOUBLE:
        return value.get_double().value_unsafe() == 0.0;
    default:
        return false;
    }
}

Json envelopeData(const Json& value)
{
    return value;
}
Json envelopeData(simdjson::dom::element value)
{
    return jsonOfElement(value);
}

void readAccepted(const ApiDataReader& read, const Json& data)
{
    read.fromJson(data);
}
void readAccepted(const ApiDataReader& read, simdjson::dom::element data)
{
    read.fromDom(data);
}

// A text "msg" is required before the code is looked at: {"code":0,"data":[1]} fails with the
// whole body as its text. {"code":0,"msg":"ok","data":[1]} hands [1] to the reader and succeeds
// with "ok". {"code":7,"msg":"no"} fails with "no", and the reader is not called.
template <class Value>
Result<ApiResult> envelopeResult(const HttpReply& reply, const Value& envelope, const ApiDataReader& read)
{
    if (!isEnvelopeObject(envelope))
        return bodyFailure(reply);
    const auto msg = envelopeMember(envelope, "msg");
    const std::optional<QString> text = msg ? envelopeText(*msg) : std::nullopt;
    if (!text)
        return bodyFailure(reply);
    const auto code = envelopeMember(envelope, "code");
    const auto data = envelopeMember(envelope, "data");
    if (code && isZero(*code)) {
        // The reader is called once for every accepted reply, with a null Json when there is no
        // data, so it must cope with null.
        if (data)
            readAccepted(read, *data);
        else
            read.fromJson(Json());
        // The result's own data stays empty here, as the reader has already received it.
        return Result<ApiResult>::right(ApiResult{true, {}, *text, {}});
    }
    Nullable<Json> failureData;
    if (data)
        failureData = envelopeData(*data);
    return Result<ApiResult>::left(ApiFailure(false, std::move(failureData), *text, ErrorCode::Internal));
}

} // namespace

Result<ApiResult> parseApiEnvelope(const HttpReply& reply, const ApiDataReader& read)
{
    // Comes before parsing, so the sign-in refusal is signalled whatever the body holds, even if
    // it is no JSON.
    if (reply.status == 401) {
        logDebug(QStringLiteral("【请求路径 ") + reply.url.toString(QUrl::FullyEncoded)
                 + QStringLiteral(" Token 失效 401 错误】"));
        signalUnauthorized();
        return bodyFailure(reply);
    }
    // Malformed UTF-8 makes the parse fail, which is the rule for such bodies.
    // JSON beyond the parser's limits is refused with the reason: its text
    // would tell the user nothing.
    std::unique_ptr<JsonDom> dom;
    // Both holders are declared outside the try because the envelope is read after it, and
    // simdjson elements are views into the document, which must stay alive until then.
    std::optional<Json> slowEnvelope;
    try {
        dom = std::make_unique<JsonDom>(std::string_view(reply.body.constData(), std::size_t(reply.body.size())));
        if (!dom->root())
            slowEnvelope = dom->slowly();
    } catch (const JsonParseError& error) {
        // Invalid JSON may still be readable text, such as a plain error page, so the body itself
        // is passed on.
        if (error.reason() == JsonParseError::Reason::invalid)
            return bodyFailure(reply);
        logDebug(QStringLiteral("【请求路径 ") + reply.url.toString(QUrl::FullyEncoded) + QStringLiteral(" 回复被拒绝: ")
                 + QString::fromUtf8(error.what()) + QStringLiteral("】"));
        return Result<ApiResult>::left(ApiFailure(false, {}, QString::fromUtf8(error.what()), ErrorCode::Internal));
    }
    // The reader runs outside the try above, so an exception it throws reaches the caller and is
    // not taken for a parse failure.
    if (slowEnvelope)
        return envelopeResult(reply, *slowEnvelope, read);
    return envelopeResult(reply, *dom->root(), read);
}

Result<ApiResult> parseApiEnvelope(const HttpReply& reply)
{
    // The data of a list reply can be megabytes: built once, straight from
    // the parsed text, and moved into the result.
    Nullable<Json> data;
    // Capturing the local by reference works because the reader is called before parseApiEnvelope
    // returns.
    const ApiDataReader keepData{[&data](const simdjson::dom::element& element) { data = jsonOfElement(element); },
                                 [&data](const Json& json) {
                                     // An accepted reply without data arrives as null; skipping it
                                     // leaves the result's data absent instead of holding a JSON
                                     // null.
                                     if (!json.is_null())
                                         data = json;
                                 }};
    Result<ApiResult> result = parseApiEnvelope(reply, keepData);
    // A failure already carries its own data and has no value to fill, so only an accepted result
    // is touched.
    if (result.isRight())
        result.value().data = std::move(data);
    return result;
}

} // namespace mofan
