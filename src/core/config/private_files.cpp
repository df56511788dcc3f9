/*
 * Creates folders and narrows permissions to the owner.
 */
#include "core/config/private_files.h"

#include <QDir>
#include <QFile>

namespace mofan {

bool makePrivateFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // A folder needs the execute bit for its owner to enter it. Parents that mkpath creates keep
    // their default permissions.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

void makePrivateFile(const QString& file)
{
    if (QFile::exists(file))
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace mofan
