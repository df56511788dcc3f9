#pragma once
// The process-wide signal of an expired login: an HTTP 401 adds
// AuthEvent.unauthorize, which turns `authorize` false once per launch (an
// equal state is not emitted again). A registry singleton, new at every launch.
#include "core/state/bloc.h"
#include "records/record.h"

#include <variant>

namespace mofan {

struct AuthEventUnauthorize {};
MOFAN_RECORD_NAMED(AuthEventUnauthorize, "AuthEvent.unauthorize")

using AuthEvent = std::variant<AuthEventUnauthorize>;

struct AuthState {
    bool authorize = true;
};
MOFAN_RECORD(AuthState, authorize)

class AuthBloc : public Bloc<AuthEvent, AuthState> {
public:
    AuthBloc();
};

} // namespace mofan
