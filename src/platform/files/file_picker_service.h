#pragma once
// Lets the user pick files with given extensions ("jpg", "png", ...) or a
// folder in the platform's file dialogs. Screens take it from the registry;
// tests register one of their own that answers without a dialog.
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace mofan {

class FilePickerService {
public:
    virtual ~FilePickerService() = default;

    // The chosen files' paths; empty when the user cancels.
    virtual QCoro::Task<QStringList> pickFiles(QStringList extensions, bool multiple = true);

    // The chosen folder's path (no title, no start folder); empty when the
    // user cancels.
    virtual QCoro::Task<QString> pickFolder();

    // "(*.jpg *.png)" style filter text of the extensions.
    static QString filterFor(const QStringList& extensions);
};

} // namespace mofan
