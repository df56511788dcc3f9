#pragma once
// Where a top-level dialog opens: centred over the window it belongs to, and
// always wholly inside the available area of that window's screen (a small
// window near a screen edge must not push half of a wide dialog off it).
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace mofan {

// The top-left corner for a dialog of `size` centred over `over` and moved
// inside `available`; one larger than `available` keeps its top-left corner
// inside it.
QPoint dialogPosition(QSize size, const QRect& over, const QRect& available);

// Moves the dialog (laid out at its size) to dialogPosition over `window`,
// within the available area of the screen that window is on.
void placeDialogOverWindow(QWidget* dialog, const QWidget* window);

} // namespace mofan
