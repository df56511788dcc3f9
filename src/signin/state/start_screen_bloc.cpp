/*
 * Answers its one event with the current user's profile: success becomes authenticated, failure
 * unauthenticated. No loading state is emitted, so the former state stands until the answer
 * arrives.
 */
#include "signin/state/start_screen_bloc.h"

#include "core/account/user_repository.h"

namespace mofan {

StartScreenBloc::StartScreenBloc(std::shared_ptr<UserRepository> repository)
    : Bloc(SplashState{}),
      repository_(std::move(repository))
{
    on<SplashEventGetUser>([this](const SplashEventGetUser&) { return checkSignedInUser(); });
}

QCoro::Task<> StartScreenBloc::checkSignedInUser()
{
    // Keeps the bloc alive until the answer is emitted.
    auto self = keepAlive();
    const Result<Ref<UserInfo>> profile = co_await repository_->getCurrentUserProfile();
    emit(SplashState{profile.isRight() ? StartAuthState::authenticated(profile.value())
                                       : StartAuthState::unauthenticated(profile.failure())});
}

} // namespace mofan
