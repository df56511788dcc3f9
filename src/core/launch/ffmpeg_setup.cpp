/*
 * Finds the FFmpeg executable and downloads it when the file is missing. A system installation
 * wins over the app's own folder. The download is held in memory and reaches the disk only after
 * its SHA-256 has matched, so a file in the app's folder is taken as already checked and is not
 * hashed again.
 */
#include "core/launch/ffmpeg_setup.h"

#include "core/cloud/file_download.h"
#include "core/config/app_settings.h"
#include "core/launch/download_settings.h"
#include "core/logging/log.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <stdexcept>

namespace mofan {

namespace {

QString systemFfmpeg()
{
#ifdef Q_OS_WIN
    return QString();
#else
    if (!DownloadSettings::instance().useSystemFfmpeg)
        return QString();
    // Empty when PATH has no ffmpeg, which sends the caller to the app's own folder.
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
#endif
}

QString executableName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("ffmpeg.exe");
#else
    return QStringLiteral("ffmpeg");
#endif
}

} // namespace

QString ffmpegExecutablePath()
{
    const QString support = AppSettings::instance().supportFolder();
    if (support.isEmpty())
        throw std::runtime_error("The platform gives no application-support folder");
    const QString folder = QDir(support).absoluteFilePath(QStringLiteral("ffmpeg"));
    if (!QDir().mkpath(folder))
        throw std::runtime_error(("Cannot create the folder " + folder).toStdString());
    return folder;
}

QString ffmpegExecutableFile()
{
    const QString system = systemFfmpeg();
    if (!system.isEmpty())
        return system;
    return QDir(ffmpegExecutablePath()).filePath(executableName());
}

QCoro::Task<> prepareFfmpeg()
{
    const QString path = ffmpegExecutableFile();
    logDebug(QStringLiteral("【应用初始化 FFmpeg 准备初始化】：") + path);
    if (!QFile::exists(path))
        co_await downloadFfmpeg(path);
    // Looked up again because downloadFfmpeg returns normally after a bad status or a hash
    // mismatch, leaving no file.
    if (QFile::exists(path))
        logDebug(QStringLiteral("【应用初始化 FFmpeg 成功】：") + path);
}

QCoro::Task<> downloadFfmpeg(QString path)
{
    const auto& settings = DownloadSettings::instance();
    // sha256Hex gives lowercase hex, so the configured value is brought to the same form before
    // comparing.
    const QString expected = settings.ffmpegSha256.trimmed().toLower();
    const HttpReply reply = co_await httpGet(QUrl(settings.ffmpegAddress()));
    if (reply.status != 200) {
        logError(QStringLiteral("【应用初始化 FFmpeg 下载失败，状态码】：") + QString::number(reply.status));
        co_return;
    }
    const QString actual = sha256Hex(reply.body);
    // Without a configured hash every download is refused.
    if (expected.isEmpty() || actual != expected) {
        logError(QStringLiteral("【应用初始化 FFmpeg 校验失败】：SHA-256 ") + actual
                 + (expected.isEmpty() ? QStringLiteral("，未配置 FFMPEG_SHA256") : QStringLiteral(" 与配置不符")));
        co_return;
    }
    writeFileAtomically(path, reply.body, true);
}

} // namespace mofan
