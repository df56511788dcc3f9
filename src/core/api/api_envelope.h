#pragma once
// The reply envelope rules shared by both API clients.
#include "core/api/http_reply.h"
#include "core/result/result.h"

#include <functional>

namespace simdjson::dom {
class element;
}

namespace mofan {

// Status 401: a debug line, AuthEvent.unauthorize to the registry's AuthBloc,
// and a failure carrying the body text. Any other status: the envelope
// {code, data, msg} decides; code 0 is a success. A body that is not a JSON
// object with a text "msg" gives a failure carrying the whole body text; JSON
// beyond the parser's limits (records/json_parse.h) gives a failure carrying
// the reason. Never throws for any body.
Result<ApiResult> parseApiEnvelope(const HttpReply& reply);

// For a reply whose data runs to megabytes: what reads an accepted reply's
// data instead of a Json value being built for it. fromDom takes the "data"
// element of the parsed reply (records/json_dom.h); fromJson takes the data
// when the text needs the slower reader (an integer beyond 64 bits), and a
// null when the reply holds no data or a null.
struct ApiDataReader {
    std::function<void(const simdjson::dom::element&)> fromDom;
    std::function<void(const Json&)> fromJson;
};

// The same rules, with an accepted reply's data handed to `read` (the
// result's data stays null); a failure carries its data as above. What the
// reader throws passes through.
Result<ApiResult> parseApiEnvelope(const HttpReply& reply, const ApiDataReader& read);

} // namespace mofan
