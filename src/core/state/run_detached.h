#pragma once
// The one way to start a task nobody awaits: it runs on by itself, and an
// error escaping it goes to the uncaught-error handler instead of vanishing
// with the dropped task.
#include <qcoro/qcorotask.h>

namespace mofan {

void runDetached(QCoro::Task<void> task);

} // namespace mofan
