#include "core/config/asset_path.h"

#include <QCoreApplication>
#include <QDir>

namespace mofan {

QString assetFilePath(const QString& relative)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(relative);
}

} // namespace mofan
