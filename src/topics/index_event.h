#pragma once
// Events of the hot-topic overview.
#include "records/record.h"

#include <variant>

namespace mofan {

// Reload the overview: the hot lists of every source, then the collections.
struct IndexEventInit {};
MOFAN_RECORD_NAMED(IndexEventInit, "IndexEvent.init")

using IndexEvent = std::variant<IndexEventInit>;

} // namespace mofan
