/*
 * Asks for a save path in Qt's modal dialog, without suspending the coroutine.
 */
#include "platform/files/save_file_dialog.h"

#include <QApplication>
#include <QFileDialog>

namespace mofan {

QCoro::Task<QString> chooseSaveFile(QString fileName, QString title, QStringList extensions)
{
    QString filter;
    if (!extensions.isEmpty()) {
        QStringList patterns;
        for (const QString& extension : extensions)
            patterns << QStringLiteral("*.") + extension;
        // "pdf" and "txt" become "*.pdf *.txt"; without extensions the filter stays empty.
        filter = patterns.join(QLatin1Char(' '));
    }
    co_return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, fileName, filter);
}

} // namespace mofan
