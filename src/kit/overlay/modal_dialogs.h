#pragma once
// The dialogs shown modally over a window: showModalDialog (kit/dialogs)
// marks the dialog it lays on its barrier, and what must not cover a
// dialog's title (a toast) finds the dialogs here.
#include <QList>

class QWidget;

namespace mofan {

void markModalDialog(QWidget* dialog);

// The marked dialogs over `window` that show, in the order of their layer's
// entries (the topmost last).
QList<QWidget*> shownModalDialogs(QWidget* window);

} // namespace mofan
