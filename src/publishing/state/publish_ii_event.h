#pragma once
// Events of PublishIIBloc that the creation page sends.
#include "records/record.h"

#include <variant>

namespace mofan {

struct PublishIIEventInitial {};
MOFAN_RECORD_NAMED(PublishIIEventInitial, "PublishIIEvent.initial")

using PublishIIEvent = std::variant<PublishIIEventInitial>;

} // namespace mofan
