#include "core/api/run_client.h"

#include "core/api/service_error.h"

namespace mofan {

QCoro::Task<std::optional<TokenApiClient>> clientOfRun(RunSignIn signIn)
{
    if (!signIn.isSignedIn())
        co_return std::nullopt;
    std::optional<TokenApiClient> client;
    try {
        client = co_await createSignedInTokenClient();
    } catch (const ServiceError&) {
        client.reset();
    }
    if (!client)
        co_return std::nullopt;
    // Asked after the client read the stored token: while the run's sign-in
    // is the one stored, that token was the run's (a sign-in makes a new one).
    const bool holds = co_await signIn.holds();
    if (!holds)
        co_return std::nullopt;
    co_return client;
}

} // namespace mofan
