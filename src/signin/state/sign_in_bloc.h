#pragma once
// The password sign-in form's state holder. A submission sends the texts as
// they are (no local checks); a server complaint about the e-mail or the
// password lands under that input, any other outcome in successOrFail. Only a
// successful sign-in relaunches the application at once, so a failed
// attempt's errors stay on screen until the user acts.
#include "core/launch/launch_app_fn.h"
#include "core/state/bloc.h"
#include "signin/state/sign_in_event.h"
#include "signin/state/sign_in_state.h"

#include <memory>

namespace mofan {

class UserRepository;

class SignInBloc : public Bloc<SignInEvent, SignInState> {
public:
    SignInBloc(std::shared_ptr<UserRepository> repository, LaunchAppFn launchApp);

    // The state after a submission's result, from the state current when it arrived.
    static SignInState fold(SignInState current, const SignInOutcome& result);

private:
    QCoro::Task<> signIn();

    std::shared_ptr<UserRepository> repository_;
    LaunchAppFn launchApp_;
};

} // namespace mofan
