/*
 * Classifies a caught exception by its type first and by its printed text after that.
 * MembersErrorInfo::fromError joins three independent readings of the same exception_ptr: kind,
 * message and three-digit code. The pointer must hold an exception, since rethrowing a null one is
 * undefined.
 */
#include "studio/models/members_error_info.h"

#include "core/api/service_error.h"
#include "core/api/transport_error.h"
#include "core/clock/time_limit.h"
#include "core/logging/log_text.h"

#include <QRegularExpression>

namespace mofan {

namespace {

bool isNetworkError(const std::exception_ptr& error)
{
    // Rethrowing is how an exception_ptr shows its type to the catch clauses; the catch-all keeps
    // other exceptions from leaving the function.
    try {
        std::rethrow_exception(error);
    } catch (const TimeLimitError&) {
        return true;
    } catch (const TransportError&) {
        return true;
    } catch (...) {
        return false;
    }
}

bool isOurException(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ServiceError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

MembersErrorType classifyMembersError(const std::exception_ptr& error)
{
    if (isNetworkError(error))
        return MembersErrorType::network;
    const QString text = describeException(error);
    const auto has = [&text](const char* part) { return text.contains(QLatin1String(part)); };
    // Earlier groups win: "403 unauthorized" is authentication. Time limits and transport errors
    // do not get this far, whatever digits they print.
    if (has("401") || has("unauthorized") || has("authentication"))
        return MembersErrorType::authentication;
    if (has("403") || has("forbidden") || has("permission"))
        return MembersErrorType::permission;
    if (has("400") || has("validation"))
        return MembersErrorType::validation;
    if (has("5") && has("00"))
        return MembersErrorType::server;
    return MembersErrorType::unknown;
}

QString extractMembersErrorMessage(const std::exception_ptr& error)
{
    QString text = describeException(error);
    if (isOurException(error)) {
        const qsizetype at = text.indexOf(QLatin1String("Exception: "));
        // 11 is the length of "Exception: "; it is cut where it first stands, and later ones stay.
        if (at >= 0)
            text.remove(at, 11);
    }
    return text;
}

Nullable<std::int64_t> extractMembersErrorCode(const std::exception_ptr& error)
{
    // The word boundaries demand a number standing alone: "HTTP 404" gives 404, "1404" and "E404"
    // give none. The range is not checked, so "250 ms" gives 250.
    static const QRegularExpression threeDigits(QStringLiteral("\\b(\\d{3})\\b"));
    const QRegularExpressionMatch match = threeDigits.match(describeException(error));
    if (!match.hasMatch())
        return {};
    return match.captured(1).toLongLong();
}

MembersErrorInfo MembersErrorInfo::fromError(const std::exception_ptr& error)
{
    return {classifyMembersError(error), extractMembersErrorMessage(error), {}, extractMembersErrorCode(error)};
}

} // namespace mofan
