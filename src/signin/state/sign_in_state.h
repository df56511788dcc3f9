#pragma once
// State of the password sign-in form. The password prints masked; the
// outcome of the last submission is either the signed-in user or a failure.
#include "core/result/result.h"
#include "core/user/user_info.h"
#include "records/record.h"

#include <QString>

namespace mofan {

using SignInOutcome = Result<Ref<UserInfo>>;

struct SignInState {
    Nullable<QString> email;
    Nullable<Secret> password;
    bool isSubmitting = false;
    Option<QString> passwordError;
    Option<QString> emailError;
    Option<SignInOutcome> successOrFail;
};
MOFAN_RECORD(SignInState, email, password, isSubmitting, passwordError, emailError, successOrFail)

} // namespace mofan
