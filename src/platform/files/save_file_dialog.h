#pragma once
// The platform's save-file dialog.
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

// The path the user chose to save to, proposing `fileName`; empty when the
// user cancels. No title and no type filter.
QCoro::Task<QString> chooseSaveFile(QString fileName);

} // namespace mofan
