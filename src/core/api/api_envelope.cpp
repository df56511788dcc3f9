#include "core/api/api_envelope.h"

#include "core/api/unauthorized_signal.h"
#include "core/logging/log.h"
#include "records/json_read.h"
#include "records/text.h"

namespace mofan {

namespace {
Result<ApiResult> bodyFailure(const HttpReply& reply)
{
    return Result<ApiResult>::left(ApiFailure(false, {}, reply.bodyText(), ErrorCode::Internal));
}
} // namespace

Result<ApiResult> parseApiEnvelope(const HttpReply& reply)
{
    if (reply.status == 401) {
        logDebug(QStringLiteral("【请求路径 ") + reply.url.toString(QUrl::FullyEncoded)
                 + QStringLiteral(" Token 失效 401 错误】"));
        signalUnauthorized();
        return bodyFailure(reply);
    }
    // Malformed UTF-8 makes the parse fail, which is the rule for such bodies.
    // JSON beyond the parser's limits is refused with the reason: its text
    // would tell the user nothing.
    std::optional<Json> envelope;
    try {
        envelope = parseJsonText(reply.body);
    } catch (const JsonParseError& error) {
        if (error.reason() == JsonParseError::Reason::invalid)
            return bodyFailure(reply);
        logDebug(QStringLiteral("【请求路径 ") + reply.url.toString(QUrl::FullyEncoded) + QStringLiteral(" 回复被拒绝: ")
                 + QString::fromUtf8(error.what()) + QStringLiteral("】"));
        return Result<ApiResult>::left(ApiFailure(false, {}, QString::fromUtf8(error.what()), ErrorCode::Internal));
    }
    if (!envelope->is_object())
        return bodyFailure(reply);
    const Json* msg = findMember(*envelope, "msg");
    if (!msg || !msg->is_string())
        return bodyFailure(reply);
    const Json* code = findMember(*envelope, "code");
    // Moved out rather than copied: the data of a list reply can be megabytes.
    Nullable<Json> data;
    if (const auto dataMember = envelope->find("data"); dataMember != envelope->end() && !dataMember->is_null())
        data = std::move(*dataMember);
    const QString text = fromUtf8(msg->get_ref<const std::string&>());
    if (code && code->is_number() && *code == 0)
        return Result<ApiResult>::right(ApiResult{true, std::move(data), text, {}});
    return Result<ApiResult>::left(ApiFailure(false, std::move(data), text, ErrorCode::Internal));
}

} // namespace mofan
