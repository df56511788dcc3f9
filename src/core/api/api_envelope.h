#pragma once
// The reply envelope rules shared by both API clients.
#include "core/api/http_reply.h"
#include "core/result/result.h"

namespace mofan {

// Status 401: a debug line, AuthEvent.unauthorize to the registry's AuthBloc,
// and a failure carrying the body text. Any other status: the envelope
// {code, data, msg} decides; code 0 is a success. A body that is not a JSON
// object with a text "msg" gives a failure carrying the whole body text; JSON
// beyond the parser's limits (records/json_parse.h) gives a failure carrying
// the reason. Never throws for any body.
Result<ApiResult> parseApiEnvelope(const HttpReply& reply);

} // namespace mofan
