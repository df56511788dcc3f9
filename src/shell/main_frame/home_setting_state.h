#pragma once
// The main frame's layout state: the workspace setting, the menu flags and the
// sidebar width as an offset from its full width (210 + resizeOffset, so 64 to
// 210), with the drag that is changing it. Two states are equal when all
// fields but `unauthorized` are.
#include "records/enum.h"
#include "records/record.h"
#include "shell/main_frame/workspace_setting.h"

namespace mofan {

// `slide` at rest, `drag` while the resize handle is held.
enum class MenuResizeType { slide, drag };
MOFAN_ENUM(MenuResizeType, slide, drag)

struct HomeSettingState {
    WorkspaceSetting workspaceSetting;
    bool unauthorized = false;
    bool isMenuCollapsed = false;
    bool keepMenuCollapsed = false;
    bool isScreenSmall = false;
    double resizeOffset = 0;
    double resizeStart = 0;
    MenuResizeType resizeType = MenuResizeType::slide;

    friend bool operator==(const HomeSettingState& a, const HomeSettingState& b)
    {
        return a.workspaceSetting == b.workspaceSetting && a.isMenuCollapsed == b.isMenuCollapsed
            && a.keepMenuCollapsed == b.keepMenuCollapsed && a.isScreenSmall == b.isScreenSmall
            && valueEqual(a.resizeOffset, b.resizeOffset) && valueEqual(a.resizeStart, b.resizeStart)
            && a.resizeType == b.resizeType;
    }
    std::size_t hashCode() const;
};
MOFAN_PRINTED(HomeSettingState, workspaceSetting, unauthorized, isMenuCollapsed, keepMenuCollapsed, isScreenSmall,
              resizeOffset, resizeStart, resizeType)

} // namespace mofan
