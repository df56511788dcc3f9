#pragma once
namespace mofan {

// Adds AuthEvent.unauthorize to the AuthBloc of the service registry (the
// login has expired). Does nothing when no AuthBloc is registered.
void signalUnauthorized();

} // namespace mofan
