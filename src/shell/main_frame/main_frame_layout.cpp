/*
 * Turns the home setting state and the window width into the positions and durations that
 * MainFrame::relayout applies, keeping nothing between calls.
 */
#include "shell/main_frame/main_frame_layout.h"

#include "shell/main_frame/home_setting_bloc.h"

namespace mofan {

MainFrameLayout MainFrameLayout::of(const HomeSettingState& state, double windowWidth)
{
    MainFrameLayout l;
    l.sidebarWidth = HomeSettingBloc::kFullWidth + state.resizeOffset;
    l.narrow = windowWidth <= kNarrowWindow;
    l.contentLeft = l.narrow ? 0 : l.sidebarWidth;
    l.durationMs = state.resizeType == MenuResizeType::drag ? kDragMs : kSlideMs;
    // A sidebar of 210 gives 210 - 84 = 126, the snapped 140 gives 56, and the narrowest, 64,
    // gives 64 - 62 = 2.
    l.headerLead = l.sidebarWidth > kWideHeaderFrom ? l.sidebarWidth - kWideHeaderInset
                                                    : l.sidebarWidth - kNarrowHeaderInset;
    return l;
}

QEasingCurve MainFrameLayout::curve()
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.25, 0.46), QPointF(0.45, 0.94), QPointF(1, 1));
    return c;
}

} // namespace mofan
