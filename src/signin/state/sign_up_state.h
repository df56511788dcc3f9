#pragma once
// State of the sign-up form; both passwords print masked.
#include "signin/state/sign_in_state.h"

namespace mofan {

struct SignUpState {
    Nullable<QString> email;
    Nullable<Secret> password;
    Nullable<Secret> repeatedPassword;
    bool isSubmitting = false;
    Option<QString> passwordError;
    Option<QString> repeatPasswordError;
    Option<QString> emailError;
    Option<SignInOutcome> successOrFail;
};
MOFAN_RECORD(SignUpState, email, password, repeatedPassword, isSubmitting, passwordError, repeatPasswordError,
             emailError, successOrFail)

} // namespace mofan
