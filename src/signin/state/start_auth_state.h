#pragma once
// Outcome of the start screen's check of the stored login: not answered yet,
// the profile of the signed-in user, or the failure of the profile request.
// Prints under the name AuthState, like the state of AuthBloc.
#include "core/result/api_failure.h"
#include "core/user/user_info.h"
#include "records/record.h"
#include "records/union.h"

namespace mofan {

struct StartAuthStateInitial {};
MOFAN_RECORD_NAMED(StartAuthStateInitial, "AuthState.initial")

struct StartAuthStateAuthenticated {
    Ref<UserInfo> userProfile;
};
MOFAN_RECORD_NAMED(StartAuthStateAuthenticated, "AuthState.authenticated", userProfile)

struct StartAuthStateUnauthenticated {
    ApiFailure error;
};
MOFAN_RECORD_NAMED(StartAuthStateUnauthenticated, "AuthState.unauthenticated", error)

class StartAuthState
    : public Union<StartAuthState, StartAuthStateInitial, StartAuthStateAuthenticated, StartAuthStateUnauthenticated> {
public:
    using Union::Union;

    static StartAuthState initial() { return StartAuthStateInitial{}; }
    static StartAuthState authenticated(Ref<UserInfo> userProfile)
    {
        return StartAuthStateAuthenticated{std::move(userProfile)};
    }
    static StartAuthState unauthenticated(ApiFailure error) { return StartAuthStateUnauthenticated{std::move(error)}; }
};

// The start screen's one event.
struct SplashEventGetUser {};
MOFAN_RECORD_NAMED(SplashEventGetUser, "SplashEvent.getUser")

using SplashEvent = std::variant<SplashEventGetUser>;

// State of the start screen's bloc.
struct SplashState {
    StartAuthState auth = StartAuthState::initial();
};
MOFAN_RECORD(SplashState, auth)

} // namespace mofan
