#pragma once
// The client of a run's write after a wait (a publish job's report, a
// document's mark, an upload of edited documents): one with the stored
// user's token while the sign-in the run started with still holds, none once
// it does not (signed out, or someone else signed in), so nothing goes out
// with another user's token.
#include "core/api/token_api_client.h"
#include "core/user/run_sign_in.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace mofan {

QCoro::Task<std::optional<TokenApiClient>> clientOfRun(RunSignIn signIn);

} // namespace mofan
