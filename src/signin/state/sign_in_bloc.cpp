#include "signin/state/sign_in_bloc.h"

#include "core/account/user_repository.h"

namespace mofan {

SignInBloc::SignInBloc(std::shared_ptr<UserRepository> repository, LaunchAppFn launchApp)
    : Bloc(SignInState{}), repository_(std::move(repository)), launchApp_(std::move(launchApp))
{
    on<SignInEventEmailChanged>([this](const SignInEventEmailChanged& e) {
        SignInState next = state();
        next.email = e.email;
        next.emailError = {};
        next.successOrFail = {};
        emit(std::move(next));
    });
    on<SignInEventPasswordChanged>([this](const SignInEventPasswordChanged& e) {
        SignInState next = state();
        next.password = e.password;
        next.passwordError = {};
        next.successOrFail = {};
        emit(std::move(next));
    });
    on<SignInEventSignedInWithUserEmailAndPassword>(
        [this](const SignInEventSignedInWithUserEmailAndPassword&) { return signIn(); });
}

SignInState SignInBloc::fold(SignInState next, const SignInOutcome& result)
{
    next.isSubmitting = false;
    if (result.isRight()) {
        next.successOrFail = result;
        return next;
    }
    const ApiFailure& failure = result.failure();
    switch (failure.errorCode()) {
    case ErrorCode::EmailFormatInvalid:
        next.emailError = failure.msg;
        next.passwordError = {};
        break;
    case ErrorCode::PasswordFormatInvalid:
        next.passwordError = failure.msg;
        next.emailError = {};
        break;
    default:
        next.successOrFail = result;
        break;
    }
    return next;
}

QCoro::Task<> SignInBloc::signIn()
{
    auto self = keepAlive();
    const QString email = state().email.valueOr(QString());
    const QString password = state().password ? state().password->value() : QString();
    const SignInOutcome result = co_await repository_->signIn(email, password);

    // Folded into the state current now: a second press may have answered first.
    SignInState next = fold(state(), result);
    emit(std::move(next));
    if (result.isRight() && launchApp_)
        co_await launchApp_();
}

} // namespace mofan
