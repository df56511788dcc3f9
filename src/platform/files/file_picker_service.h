#pragma once
// Lets the user pick files with given extensions ("jpg", "png", ...) in the
// platform's file dialog. Tests register a subclass that answers for the user.
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace mofan {

class FilePickerService {
public:
    virtual ~FilePickerService() = default;

    // The chosen files' paths; empty when the user cancels.
    virtual QCoro::Task<QStringList> pickFiles(QStringList extensions, bool multiple = true);

    // "(*.jpg *.png)" style filter text of the extensions.
    static QString filterFor(const QStringList& extensions);
};

} // namespace mofan
