/*
 * Passes an expired login on to the registered AuthBloc as an event.
 */
#include "core/api/unauthorized_signal.h"

#include "core/api/auth_bloc.h"
#include "core/registry/service_registry.h"

namespace mofan {

void signalUnauthorized()
{
    auto& registry = ServiceRegistry::instance();
    if (!registry.isRegistered<AuthBloc>())
        return;
    registry.get<AuthBloc>()->add(AuthEventUnauthorize{});
}

} // namespace mofan
