#pragma once
// The start screen's state holder: asks the server for the stored user's
// profile and holds the answer.
#include "core/state/bloc.h"
#include "signin/state/start_auth_state.h"

#include <memory>

namespace mofan {

class UserRepository;

class StartScreenBloc : public Bloc<SplashEvent, SplashState> {
public:
    // `repository` fetches the profile.
    explicit StartScreenBloc(std::shared_ptr<UserRepository> repository);

private:
    QCoro::Task<> checkSignedInUser();

    std::shared_ptr<UserRepository> repository_;
};

} // namespace mofan
