/*
 * Asks for paths in Qt's modal dialogs. The static dialog calls return only after the user has
 * answered, so these coroutines run to their end without suspending.
 */
#include "platform/files/file_picker_service.h"

#include <QApplication>
#include <QFileDialog>

namespace mofan {

QString FilePickerService::filterFor(const QStringList& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return QStringLiteral("(") + patterns.join(u' ') + QStringLiteral(")");
}

QCoro::Task<QStringList> FilePickerService::pickFiles(QStringList extensions, bool multiple)
{
    QWidget* parent = QApplication::activeWindow();
    // No extensions means an empty filter, not "()".
    const QString filter = extensions.isEmpty() ? QString() : filterFor(extensions);
    if (multiple)
        co_return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter);
    const QString file = QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    // A cancelled dialog returns an empty path, which must not become a list of one empty entry.
    co_return file.isEmpty() ? QStringList() : QStringList{file};
}

QCoro::Task<QString> FilePickerService::pickFolder()
{
    co_return QFileDialog::getExistingDirectory(QApplication::activeWindow());
}

} // namespace mofan
