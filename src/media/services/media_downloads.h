#pragma once
// Saving the image or video a viewer shows into a folder the user picks: the
// file is named by the time in milliseconds and the extension recognised (an
// image's from its first bytes, a video's from its address), and every
// outcome is reported through the host of the screen that started it.
//
// An image is read whole and judged by its bytes. A video must be answered
// with a 2xx status and goes into a temporary file of the folder as it
// arrives, renamed into place only once it is complete, so neither an error
// page saved as the video nor a cut-off file is ever left behind.
#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace mofan {

inline const QString kImageFormatUnknownText = QStringLiteral("无法识别图片格式");
inline const QString kVideoFormatUnknownText = QStringLiteral("无法识别视频格式");
inline const QString kImageDownloadedPrefix = QStringLiteral("图片成功下载到: ");
inline const QString kVideoDownloadedPrefix = QStringLiteral("视频成功下载到: ");
inline const QString kImageDownloadErrorPrefix = QStringLiteral("下载图片时出错：");
inline const QString kVideoDownloadErrorPrefix = QStringLiteral("下载视频时出错：");

// What a download needs of the screen that starts it.
struct MediaDownloadHost {
    // The folder the user picks; empty when cancelled. May throw.
    std::function<QCoro::Task<QString>()> chooseFolder;
    // The modal progress dialog, shown once the folder is known and closed at
    // every end after that.
    std::function<void()> showProgress;
    std::function<void()> hideProgress;
    std::function<void(const QString&)> showSuccess;
    std::function<void(const QString&)> showError;
};

// "png", "jpg", "gif", "webp", or "" when the bytes start none of them.
QString detectImageExtension(const QByteArray& bytes);

// The extension of the last segment of the address's path (without query and
// fragment): the text after its last "."; "" when it has none, when that text
// is not 1 to 8 letters or digits, or when the address cannot be read.
QString videoExtensionFromUrl(const QString& address);

// Complete when the download has ended in any way; never throw.
QCoro::Task<> downloadImageToFolder(MediaDownloadHost host, QString address);
QCoro::Task<> downloadVideoToFolder(MediaDownloadHost host, QString address);

} // namespace mofan
