#pragma once
// Lets the user pick files with given extensions ("jpg", "png", ...) in the
// platform's file dialog.
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace mofan {

class FilePickerService {
public:
    // The chosen files' paths; empty when the user cancels.
    QCoro::Task<QStringList> pickFiles(QStringList extensions, bool multiple = true);

    // "(*.jpg *.png)" style filter text of the extensions.
    static QString filterFor(const QStringList& extensions);
};

} // namespace mofan
