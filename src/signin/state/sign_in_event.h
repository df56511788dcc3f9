#pragma once
// Events of the password sign-in form.
#include "records/record.h"

#include <QString>

#include <variant>

namespace mofan {

struct SignInEventSignedInWithUserEmailAndPassword {};
MOFAN_RECORD_NAMED(SignInEventSignedInWithUserEmailAndPassword, "SignInEvent.signedInWithUserEmailAndPassword")

// The whole text of the e-mail input.
struct SignInEventEmailChanged {
    QString email;
};
MOFAN_RECORD_NAMED(SignInEventEmailChanged, "SignInEvent.emailChanged", email)

// The whole text of the password input; prints masked.
struct SignInEventPasswordChanged {
    Secret password;
};
MOFAN_RECORD_NAMED(SignInEventPasswordChanged, "SignInEvent.passwordChanged", password)

using SignInEvent =
    std::variant<SignInEventSignedInWithUserEmailAndPassword, SignInEventEmailChanged, SignInEventPasswordChanged>;

} // namespace mofan
