/*
 * Keeps the typed texts in the state through inputEdit and, on submission, checks the passwords
 * locally before asking the repository for the account. A failed check ends the attempt with a
 * translated message under its input; otherwise the server's answer is folded into the state.
 */
#include "signin/state/sign_up_bloc.h"

#include "core/account/user_repository.h"
#include "signin/state/password_form.h"

namespace mofan {

SignUpBloc::SignUpBloc(std::shared_ptr<UserRepository> repository, Translate translate)
    : Bloc(SignUpState{}), repository_(std::move(repository)), translate_(std::move(translate))
{
    on<SignUpEventEmailChanged>(
        inputEdit(this, &SignUpEventEmailChanged::email, &SignUpState::email, &SignUpState::emailError));
    on<SignUpEventPasswordChanged>(
        inputEdit(this, &SignUpEventPasswordChanged::password, &SignUpState::password, &SignUpState::passwordError));
    on<SignUpEventRepeatPasswordChanged>(inputEdit(this, &SignUpEventRepeatPasswordChanged::password,
                                                   &SignUpState::repeatedPassword, &SignUpState::repeatPasswordError));
    on<SignUpEventSignUpWithUserEmailAndPassword>(
        [this](const SignUpEventSignUpWithUserEmailAndPassword&) { return signUp(); });
}

SignUpState SignUpBloc::fold(SignUpState next, const SignInOutcome& result)
{
    next.isSubmitting = false;
    if (result.isRight()) {
        next.successOrFail = result;
        next.passwordError = {};
        next.repeatPasswordError = {};
        next.emailError = {};
        return next;
    }
    // A failure shows in one place only: under its input or in successOrFail.
    if (putUnderItsInput(next, result.failure()))
        next.successOrFail = {};
    else
        next.successOrFail = result;
    return next;
}

// Without a translator the key itself serves as the text.
QString SignUpBloc::text(const char* key) const
{
    const QString k = QString::fromLatin1(key);
    return translate_ ? translate_(k) : k;
}

// Ends an attempt before any request: the busy flag raised by signUp must be lowered here, as fold
// is not reached.
void SignUpBloc::stopWith(SignUpState next)
{
    next.isSubmitting = false;
    emit(std::move(next));
}

QCoro::Task<> SignUpBloc::signUp()
{
    auto self = keepAlive();
    SignUpState next = state();
    next.isSubmitting = true;
    next.successOrFail = {};
    emit(next);

    // A password typed and erased again is "", not absent: it passes here
    // and is compared below.
    if (!next.password) {
        next.passwordError = text(kEmptyPasswordKey);
        stopWith(std::move(next));
        co_return;
    }
    // Only an absent repeat stops here. With "abc" typed and the repeat erased to "", the
    // comparison below reports the mismatch; two erased inputs are equal and go to the server.
    if (!next.repeatedPassword) {
        next.repeatPasswordError = text(kRepeatPasswordEmptyKey);
        stopWith(std::move(next));
        co_return;
    }
    if (next.password->value() != next.repeatedPassword->value()) {
        next.repeatPasswordError = text(kUnmatchedPasswordKey);
        stopWith(std::move(next));
        co_return;
    }

    // Password errors left from an earlier attempt go before the request starts, while the form
    // still shows as submitting.
    next.passwordError = {};
    next.repeatPasswordError = {};
    emit(next);
    const SignInOutcome result =
        co_await repository_->signUp(next.email.valueOr(QString()), next.password->value());

    // Folds into the state of this moment, not into `next`, so texts typed during the request are
    // kept.
    emit(fold(state(), result));
}

} // namespace mofan
