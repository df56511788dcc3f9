#pragma once
// Events of HomeSettingBloc: sent by the main frame (created, laid out) and by
// the sidebar's resize handle (drag start, each move, end).
#include "records/record.h"

#include <variant>

namespace mofan {

struct HomeSettingEventInitial {};
MOFAN_RECORD_NAMED(HomeSettingEventInitial, "HomeSettingEvent.initial")

struct HomeSettingEventCheckScreenSize {
    double screenWidthPx = 0;
};
MOFAN_RECORD_NAMED(HomeSettingEventCheckScreenSize, "HomeSettingEvent.checkScreenSize", screenWidthPx)

// `offset` is the distance dragged since the drag started.
struct HomeSettingEventEditPanelResized {
    double offset = 0;
};
MOFAN_RECORD_NAMED(HomeSettingEventEditPanelResized, "HomeSettingEvent.editPanelResized", offset)

struct HomeSettingEventEditPanelResizeStart {};
MOFAN_RECORD_NAMED(HomeSettingEventEditPanelResizeStart, "HomeSettingEvent.editPanelResizeStart")

struct HomeSettingEventEditPanelResizeEnd {};
MOFAN_RECORD_NAMED(HomeSettingEventEditPanelResizeEnd, "HomeSettingEvent.editPanelResizeEnd")

using HomeSettingEvent = std::variant<HomeSettingEventInitial, HomeSettingEventCheckScreenSize,
                                      HomeSettingEventEditPanelResized, HomeSettingEventEditPanelResizeStart,
                                      HomeSettingEventEditPanelResizeEnd>;

} // namespace mofan
