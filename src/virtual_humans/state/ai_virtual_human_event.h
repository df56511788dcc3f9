#pragma once
// Events of VirtualHumanListBloc.
#include "records/record.h"

#include <variant>

namespace mofan {

// Loads the list; selects the create form once it is loaded.
struct AIVirtualHumanEventInit {};
MOFAN_RECORD_NAMED(AIVirtualHumanEventInit, "AIVirtualHumanEvent.init")

// Loads the list; selects `index` once it is loaded.
struct AIVirtualHumanEventInitWithIndex {
    int index = 0;
};
MOFAN_RECORD_NAMED(AIVirtualHumanEventInitWithIndex, "AIVirtualHumanEvent.initWithIndex", index)

// Selects a value at once, without a range check.
struct AIVirtualHumanEventSetSelectedIndex {
    int selectedIndex = 0;
};
MOFAN_RECORD_NAMED(AIVirtualHumanEventSetSelectedIndex, "AIVirtualHumanEvent.setSelectedIndex", selectedIndex)

using AIVirtualHumanEvent =
    std::variant<AIVirtualHumanEventInit, AIVirtualHumanEventInitWithIndex, AIVirtualHumanEventSetSelectedIndex>;

} // namespace mofan
