#pragma once
// Where a hot topic's title can be handed for creation, in menu order.
#include "records/enum.h"

namespace mofan {

enum class CreationHandOffTarget { studio, agent, planned };
MOFAN_ENUM(CreationHandOffTarget, studio, agent, planned)

} // namespace mofan
