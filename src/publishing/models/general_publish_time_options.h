#pragma once
// When a post goes out: at once, or at a time the user picks.
#include "records/enum.h"

namespace mofan {

enum class GeneralPublishTimeIIOptions { immediately, delay };
MOFAN_ENUM(GeneralPublishTimeIIOptions, immediately, delay)

} // namespace mofan
