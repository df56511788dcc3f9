#pragma once
// Shows a confirmation box over the window of `context`: a barrier of black at
// 40 % opacity covers the window and closes the box when clicked, the box
// takes the keyboard focus at once and Escape closes it. Completes when the
// box has closed.
#include <QCoro/QCoroTask>

class QWidget;

namespace mofan {

class ConfirmDialog;

// Takes ownership of the dialog.
QCoro::Task<> showConfirmDialog(ConfirmDialog* dialog, QWidget* context);

} // namespace mofan
