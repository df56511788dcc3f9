#pragma once
// The one JSON value type of the system: keeps member order and tells integers
// from reals, as the server protocol and the printed forms need.
#include <nlohmann/json.hpp>

namespace mofan {
using Json = nlohmann::ordered_json;
} // namespace mofan
