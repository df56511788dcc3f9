#pragma once
// The platform's save-file dialog.
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace mofan {

// The path the user chose to save to, proposing `fileName`; empty when the
// user cancels. A title and the extensions offered (without dots) are
// optional; without extensions every file is offered.
QCoro::Task<QString> chooseSaveFile(QString fileName, QString title = {}, QStringList extensions = {});

} // namespace mofan
