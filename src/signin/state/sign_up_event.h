#pragma once
// Events of the sign-up form. The repeated password travels under the label
// `password`, like the first one.
#include "records/record.h"

#include <QString>

#include <variant>

namespace mofan {

struct SignUpEventSignUpWithUserEmailAndPassword {};
MOFAN_RECORD_NAMED(SignUpEventSignUpWithUserEmailAndPassword, "SignUpEvent.signUpWithUserEmailAndPassword")

struct SignUpEventEmailChanged {
    QString email;
};
MOFAN_RECORD_NAMED(SignUpEventEmailChanged, "SignUpEvent.emailChanged", email)

struct SignUpEventPasswordChanged {
    Secret password;
};
MOFAN_RECORD_NAMED(SignUpEventPasswordChanged, "SignUpEvent.passwordChanged", password)

struct SignUpEventRepeatPasswordChanged {
    Secret password;
};
MOFAN_RECORD_NAMED(SignUpEventRepeatPasswordChanged, "SignUpEvent.repeatPasswordChanged", password)

using SignUpEvent = std::variant<SignUpEventSignUpWithUserEmailAndPassword, SignUpEventEmailChanged,
                                 SignUpEventPasswordChanged, SignUpEventRepeatPasswordChanged>;

} // namespace mofan
