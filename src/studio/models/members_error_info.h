#pragma once
// A failure of the members load, classified for the debug console only.
#include "records/enum.h"
#include "records/record.h"

#include <QString>

#include <cstdint>
#include <exception>

namespace mofan {

enum class MembersErrorType { network, authentication, permission, validation, server, unknown };
MOFAN_ENUM(MembersErrorType, network, authentication, permission, validation, server, unknown)

struct MembersErrorInfo {
    MembersErrorType type = MembersErrorType::unknown;
    QString message;
    Nullable<QString> details; // nothing fills it
    Nullable<std::int64_t> code;

    // Never throws.
    static MembersErrorInfo fromError(const std::exception_ptr& error);
};
MOFAN_RECORD(MembersErrorInfo, type, message, details, code)

// A time-out or a lost connection is network; then by case-sensitive
// substrings of the printed error: 401/unauthorized/authentication,
// 403/forbidden/permission, 400/validation, "5" with "00".
MembersErrorType classifyMembersError(const std::exception_ptr& error);
// The printed error without its first "Exception: " (for our exceptions).
QString extractMembersErrorMessage(const std::exception_ptr& error);
// The first free-standing three-digit number of the printed error.
Nullable<std::int64_t> extractMembersErrorCode(const std::exception_ptr& error);

} // namespace mofan
