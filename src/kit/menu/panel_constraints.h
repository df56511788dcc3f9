#pragma once
// Size limits of a floating panel (as the caller gives them).
#include <QWidget>

namespace mofan {

struct PanelConstraints {
    int minWidth = 0;
    int maxWidth = QWIDGETSIZE_MAX;
    int minHeight = 0;
    int maxHeight = QWIDGETSIZE_MAX;

    bool operator==(const PanelConstraints&) const = default;
};

} // namespace mofan
