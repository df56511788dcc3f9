/*
 * Turns the resize handle's start, move and end events into new layout states. The start event
 * fixes the offset that later moves are added to, so it has to come before them; the end event
 * hands the final offset to the store callback. These three handlers change a copy of the state
 * and emit it.
 */
#include "shell/main_frame/home_setting_bloc.h"

#include <algorithm>

namespace mofan {

HomeSettingBloc::HomeSettingBloc(HomeSettingState initial, OffsetStore storeOffset)
    : Bloc(std::move(initial)), storeOffset_(std::move(storeOffset))
{
    on<HomeSettingEventInitial>([](const HomeSettingEventInitial&) {});
    // The screen size is taken once, when the bloc is made.
    on<HomeSettingEventCheckScreenSize>([](const HomeSettingEventCheckScreenSize&) {});
    on<HomeSettingEventEditPanelResized>([this](const HomeSettingEventEditPanelResized& e) { onResized(e.offset); });
    on<HomeSettingEventEditPanelResizeStart>([this](const HomeSettingEventEditPanelResizeStart&) { onResizeStart(); });
    on<HomeSettingEventEditPanelResizeEnd>([this](const HomeSettingEventEditPanelResizeEnd&) { onResizeEnd(); });
}

HomeSettingState HomeSettingBloc::initialState(WorkspaceSetting workspaceSetting, bool isMenuCollapsed,
                                               double menuOffset, double windowWidth)
{
    HomeSettingState s;
    s.workspaceSetting = std::move(workspaceSetting);
    s.isMenuCollapsed = isMenuCollapsed;
    s.isScreenSmall = windowWidth < kSmallScreenWidth;
    s.resizeOffset = menuOffset;
    return s;
}

void HomeSettingBloc::onResizeStart()
{
    auto next = state();
    next.unauthorized = false;
    next.resizeStart = next.resizeOffset;
    next.resizeType = MenuResizeType::drag;
    emit(std::move(next));
}

void HomeSettingBloc::onResized(double offset)
{
    // `offset` counts from the start of the drag, so it is added to resizeStart; adding it to the
    // running resizeOffset would count earlier moves again.
    double value = std::clamp(state().resizeStart + offset, kMinOffset, 0.0);
    if (value == state().resizeOffset)
        return;
    // From 0, an offset of -100 lands in the band and goes to -146 (width 64); from -146, an
    // offset of 10 gives -136 and goes to -70 (width 140).
    if (value > kMinOffset && value < kSnapOffset && offset > 0)
        value = kSnapOffset;
    else if (value < kSnapOffset && offset < 0)
        value = kMinOffset;
    auto next = state();
    next.unauthorized = false;
    next.resizeOffset = value;
    emit(std::move(next));
}

void HomeSettingBloc::onResizeEnd()
{
    if (storeOffset_)
        storeOffset_(state().resizeOffset);
    auto next = state();
    next.unauthorized = false;
    next.resizeType = MenuResizeType::slide;
    emit(std::move(next));
}

} // namespace mofan
