#pragma once
// What a contribution to the main frame is made with: the frame (its
// frame-wide holders, its profile) and the root view it is shown in (the
// app-wide holders).
#include "core/user/user_info.h"
#include "records/ref.h"

#include <functional>

class QWidget;

namespace mofan {

class MainFrame;
class RootView;

struct FrameContext {
    MainFrame& frame;
    RootView& root;
};

using FrameAction = std::function<void(const FrameContext&)>;
using FrameWidgetMaker = std::function<QWidget*(const FrameContext&)>;
using FrameHolders = std::function<void(const FrameContext&, const Ref<UserInfo>& profile)>;

} // namespace mofan
