#include "platform/files/save_file_dialog.h"

#include <QApplication>
#include <QFileDialog>

namespace mofan {

QCoro::Task<QString> chooseSaveFile(QString fileName)
{
    co_return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), fileName);
}

} // namespace mofan
