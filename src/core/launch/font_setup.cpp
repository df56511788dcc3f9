/*
 * Makes sure two font files lie in the application-support folder and hands each to the caller's
 * loader. A file is downloaded when its path is empty, then loaded. Errors travel up as exceptions
 * to the start-up wrapper, which logs them instead of passing them on.
 */
#include "core/launch/font_setup.h"

#include "core/cloud/file_download.h"
#include "core/config/app_settings.h"
#include "core/launch/download_settings.h"
#include "core/logging/log.h"
#include "core/logging/log_text.h"

#include <QDir>
#include <QFile>

#include <exception>
#include <stdexcept>

namespace mofan {

namespace {

QString fontFilePath(const QString& fileName)
{
    return fontsDirectory() + u'/' + fileName;
}

} // namespace

QString fontsDirectory()
{
    const QString support = AppSettings::instance().supportFolder();
    if (support.isEmpty())
        throw std::runtime_error("The platform gives no application-support folder");
    const QString folder = QDir(support).absoluteFilePath(QStringLiteral("fonts"));
    // mkpath also succeeds when the folder is already there, so repeated calls are fine.
    if (!QDir().mkpath(folder))
        throw std::runtime_error(("Cannot create the folder " + folder).toStdString());
    return folder;
}

QCoro::Task<> prepareFonts(FontLoader load)
{
    const auto& settings = DownloadSettings::instance();
    const QString regular = QString::fromLatin1(kRegularFontFile);
    const QString emoji = QString::fromLatin1(kEmojiFontFile);
    // The loader is copied here because the call for the second font needs it too.
    co_await ensureFontFile(regular, settings.fontAddress(regular), load);
    co_await ensureFontFile(emoji, settings.fontAddress(emoji), load);
    logDebug(QStringLiteral("【应用初始化 fonts 初始化成功】"));
}

QCoro::Task<> prepareFontsAtStart(FontLoader load)
{
    std::exception_ptr failure;
    try {
        co_await prepareFonts(std::move(load));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logError(describeException(failure));
}

QCoro::Task<QString> ensureFontFile(QString fileName, QString address, FontLoader load)
{
    QString file = fontFilePath(fileName);
    logDebug(QStringLiteral("【应用初始化 fonts 准备初始化】：") + file);
    // Only the file's existence is checked; damaged content shows up when the loader refuses it
    // below.
    if (!QFile::exists(file)) {
        logDebug(QStringLiteral("【初始化字体，开始下载】") + address);
        file = co_await downloadFontFile(address, fileName);
    }
    if (!load(file)) {
        QFile::remove(file);
        throw std::runtime_error(("【字体加载失败】" + file).toStdString());
    }
    co_return file;
}

// The parameters are taken by value, since fileName is read again after the request may have
// suspended the coroutine.
QCoro::Task<QString> downloadFontFile(QString address, QString fileName)
{
    const HttpReply reply = co_await httpGet(QUrl(address));
    if (reply.status != 200)
        throw std::runtime_error(("【字体下载失败】HTTP 状态码: " + QString::number(reply.status)).toStdString());
    const QString file = fontFilePath(fileName);
    // Reached only with status 200, so a refused request leaves no file that ensureFontFile would
    // later take for the font.
    writeFileAtomically(file, reply.body);
    co_return file;
}

} // namespace mofan
