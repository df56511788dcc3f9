#pragma once
// The sign-up form's state holder: checks that a password was entered and
// repeated identically, then asks the server for the new account.
#include "core/state/bloc.h"
#include "signin/state/sign_up_event.h"
#include "signin/state/sign_up_state.h"

#include <functional>
#include <memory>

namespace mofan {

class UserRepository;

class SignUpBloc : public Bloc<SignUpEvent, SignUpState> {
public:
    // The text of a translation key in the current language.
    using Translate = std::function<QString(const QString& key)>;

    static constexpr const char* kEmptyPasswordKey = "signUp.emptyPasswordError";
    static constexpr const char* kRepeatPasswordEmptyKey = "signUp.repeatPasswordEmptyError";
    static constexpr const char* kUnmatchedPasswordKey = "signUp.unmatchedPasswordError";

    SignUpBloc(std::shared_ptr<UserRepository> repository, Translate translate);

    // The state after the server's answer, from the state current when it arrived.
    static SignUpState fold(SignUpState current, const SignInOutcome& result);

private:
    QCoro::Task<> signUp();
    void stopWith(SignUpState state);
    QString text(const char* key) const;

    std::shared_ptr<UserRepository> repository_;
    Translate translate_;
};

} // namespace mofan
