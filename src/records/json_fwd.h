#pragma once
// Names the JSON value type without pulling in the whole JSON library; include
// records/json.h where values are built or read.
#include <nlohmann/json_fwd.hpp>

namespace mofan {
using Json = nlohmann::ordered_json;
} // namespace mofan
