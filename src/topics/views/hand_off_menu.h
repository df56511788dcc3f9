#pragma once
// The menu of the three creation targets ("交给工作室创作该话题",
// "交给即时创作该话题", "交给计划创作该话题"), each a row with its 12 x 12 icon
// and a 13 px label. It floats over the window at an offset from an anchor's
// top-left corner; choosing a row closes it and reports the target; Escape
// or a press beside it closes it with no choice.
#include "topics/models/creation_hand_off_target.h"

#include <QPoint>

#include <functional>

class QWidget;

namespace mofan {

class AnchoredPanelEntry;

struct HandOffMenuPlacement {
    QPoint offset;
    int entryHeight = 40;
    // Drawn without elevation or shadow.
    bool flat = false;
};

// Nothing is shown (and null returned) when the anchor has no window.
AnchoredPanelEntry* showHandOffMenu(QWidget* anchor, HandOffMenuPlacement placement,
                                    std::function<void(CreationHandOffTarget)> chosen);

} // namespace mofan
