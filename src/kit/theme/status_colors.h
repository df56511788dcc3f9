#pragma once
// The signal colours of states, shared by every screen: done, needs care,
// failed, informative or running, and set aside (paused, cancelled, without
// data; also the quiet grey of idle marks). Widgets read them as
// themeOf(widget).status. Both modes hold the same values today.
#include <QColor>

#include "kit/theme/brightness.h"

// X(role, light ARGB, dark ARGB)
#define MOFAN_STATUS_COLOR_ROLES(X) \
    X(success, 0xFF4CAF50, 0xFF4CAF50) \
    X(warning, 0xFFFF9800, 0xFFFF9800) \
    X(danger, 0xFFF44336, 0xFFF44336)  \
    X(info, 0xFF2196F3, 0xFF2196F3)    \
    X(neutral, 0xFF9E9E9E, 0xFF9E9E9E)

namespace mofan {

struct StatusColors {
#define MOFAN_DECLARE_COLOR(role, light, dark) QColor role;
    MOFAN_STATUS_COLOR_ROLES(MOFAN_DECLARE_COLOR)
#undef MOFAN_DECLARE_COLOR

    static StatusColors forBrightness(Brightness brightness);

    bool operator==(const StatusColors&) const = default;
};

} // namespace mofan
