#pragma once
// The main frame's layout state holder. A drag of the sidebar's resize handle
// moves the width between 64 and 210, snapping out of the band between 64 and
// 140 in the direction of the drag; the end of a drag stores the offset as the
// appearance setting "menuOffset".
#include "core/state/bloc.h"
#include "shell/main_frame/home_setting_event.h"
#include "shell/main_frame/home_setting_state.h"

#include <functional>

namespace mofan {

class HomeSettingBloc : public Bloc<HomeSettingEvent, HomeSettingState> {
public:
    static constexpr double kFullWidth = 210;
    static constexpr double kMinOffset = -146;  // width 64
    static constexpr double kSnapOffset = -70;  // width 140
    static constexpr double kSmallScreenWidth = 1024;

    // Stores the sidebar offset when a drag ends (the appearance setting).
    using OffsetStore = std::function<void(double)>;

    HomeSettingBloc(HomeSettingState initial, OffsetStore storeOffset);

    // The start state: the workspace setting, the appearance setting's menu
    // flag and offset, and whether the window is narrower than 1024.
    static HomeSettingState initialState(WorkspaceSetting workspaceSetting, bool isMenuCollapsed, double menuOffset,
                                         double windowWidth);

private:
    void onResized(double offset);
    void onResizeStart();
    void onResizeEnd();

    OffsetStore storeOffset_;
};

} // namespace mofan
