#include "signin/state/sign_up_bloc.h"

#include "core/account/user_repository.h"

namespace mofan {

SignUpBloc::SignUpBloc(std::shared_ptr<UserRepository> repository, Translate translate)
    : Bloc(SignUpState{}), repository_(std::move(repository)), translate_(std::move(translate))
{
    on<SignUpEventEmailChanged>([this](const SignUpEventEmailChanged& e) {
        SignUpState next = state();
        next.email = e.email;
        next.emailError = {};
        next.successOrFail = {};
        emit(std::move(next));
    });
    on<SignUpEventPasswordChanged>([this](const SignUpEventPasswordChanged& e) {
        SignUpState next = state();
        next.password = e.password;
        next.passwordError = {};
        next.successOrFail = {};
        emit(std::move(next));
    });
    on<SignUpEventRepeatPasswordChanged>([this](const SignUpEventRepeatPasswordChanged& e) {
        SignUpState next = state();
        next.repeatedPassword = e.password;
        next.repeatPasswordError = {};
        next.successOrFail = {};
        emit(std::move(next));
    });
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
    const ApiFailure& failure = result.failure();
    switch (failure.errorCode()) {
    case ErrorCode::EmailFormatInvalid:
        next.emailError = failure.msg;
        next.passwordError = {};
        next.successOrFail = {};
        break;
    case ErrorCode::PasswordFormatInvalid:
        next.passwordError = failure.msg;
        next.emailError = {};
        next.successOrFail = {};
        break;
    default:
        next.successOrFail = result;
        break;
    }
    return next;
}

QString SignUpBloc::text(const char* key) const
{
    const QString k = QString::fromLatin1(key);
    return translate_ ? translate_(k) : k;
}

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

    next.passwordError = {};
    next.repeatPasswordError = {};
    emit(next);
    const SignInOutcome result =
        co_await repository_->signUp(next.email.valueOr(QString()), next.password->value());

    emit(fold(state(), result));
}

} // namespace mofan
