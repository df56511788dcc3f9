#pragma once
// Shows a dialog over the window of `context`: a barrier (black at 40 %
// unless the caller gives its colour) fades in over the whole window with the
// dialog centred on it. A
// click on the barrier beside the dialog and Escape close it as `dismissal`
// allows; closeModalDialog closes it from the dialog's own buttons or its
// owner. The barrier takes the keyboard focus at once. Completes when the dialog has closed, by
// whatever way, also when its window is taken down.
#include <QColor>
#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QWidget;

namespace mofan {

// byUser: a click beside the dialog and Escape close it; byEscape: only
// Escape; byOwnerOnly: neither (a wait only its owner ends).
enum class ModalDismissal { byUser, byEscape, byOwnerOnly };

// Takes ownership of the dialog. `onClosed` runs once as it closes, while the
// dialog still exists. `windowMargin` is the least room kept between the
// dialog and the window's edges (16 unless given).
QCoro::Task<> showModalDialog(QWidget* dialog, QWidget* context, std::function<void()> onClosed = nullptr,
                              ModalDismissal dismissal = ModalDismissal::byUser, QColor barrierColour = QColor(),
                              std::optional<int> windowMargin = std::nullopt);

// Closes the modal dialog `dialog` is (or lies in); nothing when there is none.
void closeModalDialog(QWidget* dialog);

} // namespace mofan
