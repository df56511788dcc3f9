/*
 * Turns each unauthorize event into a state with authorize false.
 */
#include "core/api/auth_bloc.h"

namespace mofan {

AuthBloc::AuthBloc() : Bloc(AuthState{})
{
    on<AuthEventUnauthorize>([this](const AuthEventUnauthorize&) { emit(AuthState{false}); });
}

} // namespace mofan
