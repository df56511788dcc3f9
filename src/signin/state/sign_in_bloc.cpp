/*
 * Keeps the typed texts in the state through inputEdit. A submission sends them to the repository,
 * folds the answer into the state and, after a success, launches the application.
 */
#include "signin/state/sign_in_bloc.h"

#include "core/account/user_repository.h"
#include "signin/state/password_form.h"

namespace mofan {

SignInBloc::SignInBloc(std::shared_ptr<UserRepository> repository, LaunchAppFn launchApp)
    : Bloc(SignInState{}), repository_(std::move(repository)), launchApp_(std::move(launchApp))
{
    on<SignInEventEmailChanged>(
        inputEdit(this, &SignInEventEmailChanged::email, &SignInState::email, &SignInState::emailError));
    on<SignInEventPasswordChanged>(
        inputEdit(this, &SignInEventPasswordChanged::password, &SignInState::password, &SignInState::passwordError));
    on<SignInEventSignedInWithUserEmailAndPassword>(
        [this](const SignInEventSignedInWithUserEmailAndPassword&) { return signIn(); });
}

SignInState SignInBloc::fold(SignInState next, const SignInOutcome& result)
{
    next.isSubmitting = false;
    // The order matters: failure() is read only when the result is no success, and a true return
    // means the message already stands under its input.
    if (result.isRight() || !putUnderItsInput(next, result.failure()))
        next.successOrFail = result;
    return next;
}

QCoro::Task<> SignInBloc::signIn()
{
    auto self = keepAlive();
    // Copied before the await, so later typing does not change what is sent; an absent text goes
    // out empty.
    const QString email = state().email.valueOr(QString());
    const QString password = state().password ? state().password->value() : QString();
    const SignInOutcome result = co_await repository_->signIn(email, password);

    // Folded into the state current now: a second press may have answered first.
    SignInState next = fold(state(), result);
    // Emitted before the launch, so listeners see the outcome first.
    emit(std::move(next));
    if (result.isRight() && launchApp_)
        co_await launchApp_();
}

} // namespace mofan
