#pragma once
// The colours of the file compare views by their use, taken from the theme's
// file compare palette; the left side is marked orange, the right side green.
#include "kit/theme/brightness.h"

#include <QColor>

class QWidget;

namespace mofan {

struct AppTheme;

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
    QColor shade; // shadows, at an opacity

    // The built-in theme's colours of that mode.
    static FileCompareColors of(Brightness brightness);
    static FileCompareColors of(const AppTheme& theme);
    // By the brightness of the theme the widget is shown in.
    static FileCompareColors of(const QWidget* widget);
};

} // namespace mofan
