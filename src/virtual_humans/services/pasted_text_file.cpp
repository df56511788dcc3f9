/*
 * Puts a text on disk for as long as one object lives: the constructor either leaves a complete
 * file behind path() or throws, and the destructor takes it away.
 */
#include "virtual_humans/services/pasted_text_file.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace mofan {

PastedTextFile::PastedTextFile(const QString& text, qint64 nowMs)
    : folder_(std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("mofan-memory-XXXXXX"))))
{
    if (!folder_->isValid())
        throw std::runtime_error(("Cannot make a temporary folder: " + folder_->errorString()).toStdString());
    path_ = folder_->filePath(QStringLiteral("memory_") + QString::number(nowMs) + QStringLiteral(".txt"));
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw std::runtime_error(("Cannot create " + path_ + ": " + file.errorString()).toStdString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = text.toUtf8();
    // write may only fill a buffer, so a full disk can first show at flush. A throw skips the
    // destructor, but folder_ is already built and removes its contents.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error(("Cannot write " + path_ + ": " + file.errorString()).toStdString());
}

PastedTextFile::~PastedTextFile()
{
    if (!path_.isEmpty())
        QFile::remove(path_);
    // The folder goes with folder_.
}

} // namespace mofan
