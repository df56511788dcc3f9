#pragma once
// Helpers for attribute maps (a JSON object or null for "none"): the text
// attributes of delta operations and the attributes of blocks.
#include "records/json.h"

namespace mofan {

// Equal when both are absent or empty, or hold the same keys with equal values
// (member order does not matter; 1 equals 1.0).
bool attributesEqual(const Json& a, const Json& b);
// Equality that also tells member order and number kinds apart: two values
// are identical when they print the same.
bool jsonIdentical(const Json& a, const Json& b);
// `b` merged over `a` (existing keys keep their place, new ones are appended).
// Without keepNull a null value removes the key. Empty results become null.
Json composeAttributes(const Json& a, const Json& b, bool keepNull);
// The attributes that undo `change` applied over `base`.
Json invertAttributes(const Json& change, const Json& base);
// An empty object or a non-object reads as null.
Json normalizedAttributes(Json attributes);

} // namespace mofan
