#pragma once
// The main frame's layout values, worked out from the state and the window on
// every layout.
#include "shell/main_frame/home_setting_state.h"

#include <QEasingCurve>

namespace mofan {

struct MainFrameLayout {
    static constexpr double kNarrowWindow = 768;   // at most this: the content starts at the left edge
    static constexpr double kWideHeaderFrom = 80;  // sidebar width above which the header lead is width - 84
    // Off the spacing scale: what the sidebar's width keeps back from the header's lead.
    static constexpr double kWideHeaderInset = 84;
    static constexpr double kNarrowHeaderInset = 62;
    static constexpr qint64 kSlideMs = 350;
    static constexpr qint64 kDragMs = 30;

    double sidebarWidth = 0;
    bool narrow = false;
    double contentLeft = 0;
    qint64 durationMs = kSlideMs;
    // The space before the back arrow in the header.
    double headerLead = 0;

    static MainFrameLayout of(const HomeSettingState& state, double windowWidth);
    // cubic (0.25, 0.46, 0.45, 0.94)
    static QEasingCurve curve();
};

} // namespace mofan
