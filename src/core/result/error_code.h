#pragma once
// The kinds of an ApiFailure; printed "ErrorCode.Internal".
#include "records/enum.h"

namespace mofan {

enum class ErrorCode {
    EmailFormatInvalid,
    Internal,
    InternalServerError,
    InvalidEncryptSecret,
    PasswordFormatInvalid,
    UserUnauthorized,
    WorkspaceDataNotSync,
};
MOFAN_ENUM(ErrorCode, EmailFormatInvalid, Internal, InternalServerError, InvalidEncryptSecret,
           PasswordFormatInvalid, UserUnauthorized, WorkspaceDataNotSync)

} // namespace mofan
