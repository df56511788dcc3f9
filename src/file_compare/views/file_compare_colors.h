#pragma once
// The colours of the file compare views. Each has a light and a dark value,
// picked by the brightness of the theme the view is shown in; the left side is
// marked orange, the right side green.
#include "kit/theme/brightness.h"

#include <QColor>

class QWidget;

namespace mofan {

struct FileCompareColors {
    QColor leftAccent;
    QColor leftTint;
    QColor rightAccent;
    QColor rightTint;
    QColor primaryText;
    QColor secondaryText;
    QColor neutralBorder;
    QColor cardSurface;
    QColor mutedFill;
    QColor chipFill;
    // A slot: hovered by a dragged row, filled, empty.
    QColor dropHoverBorder;
    QColor filledSlotBorder;
    QColor emptySlotBorder;
    // The counter: two files chosen, fewer.
    QColor counterComplete;
    QColor counterPending;
    // The swap button, enabled and disabled.
    QColor swapEnabledFill;
    QColor swapEnabledLabel;
    QColor swapEnabledBorder;
    QColor swapDisabledFill;
    QColor swapDisabledLabel;

    static FileCompareColors of(Brightness brightness);
    // By the brightness of the theme the widget is shown in.
    static FileCompareColors of(const QWidget* widget);
};

} // namespace mofan
