/*
 * Saves the chosen cloud files into a local folder, one at a time. After the folder is picked,
 * each file has its name reduced to a bare one, is fetched through the cache manager, is checked
 * against what the folder already holds, and is then copied. Each failure is caught inside the
 * loop, so one bad file doesn't stop those after it. Helpers report errors by throwing, and
 * downloadResources turns them into toasts.
 */
#include "files/views/download_resources.h"

#include "core/cloud/app_cache_manager.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/feedback/toast.h"
#include "platform/files/file_picker_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

#include <stdexcept>

namespace mofan {

namespace {

// 1 MiB, which bounds the memory used per read: a file of 2.5 MiB is copied in three chunks.
constexpr qint64 kCopyChunk = 1 << 20;

// Writes `source` to `target` through a temporary file in the same folder.
void copyReplacing(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error(in.errorString().toStdString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error(out.errorString().toStdString());
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kCopyChunk);
        // An empty chunk alone isn't proof of failure, so the error state is checked too.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            throw std::runtime_error(in.errorString().toStdString());
        if (out.write(chunk) != chunk.size())
            throw std::runtime_error(out.errorString().toStdString());
    }
    // Only commit() puts the new file in place, and it can fail even when the writes succeeded.
    if (!out.commit())
        throw std::runtime_error(out.errorString().toStdString());
}

QCoro::Task<bool> askToOverwrite(QString name, QWidget* context)
{
    DecisionDialog::Params question;
    question.title = QStringLiteral("文件已存在");
    question.message = QStringLiteral("文件 '") + name + QStringLiteral("' 已经存在，是否覆盖？");
    question.cancelText = QStringLiteral("取消");
    question.confirmText = QStringLiteral("覆盖");
    co_return co_await showDecisionDialog(std::move(question), context);
}

} // namespace

// Backslashes become slashes first, so both kinds of separator count: "a\b/c.pdf" gives "c.pdf".
// Without a slash lastIndexOf returns -1, and mid(0) keeps the whole name; "docs/" gives "".
QString downloadFileName(const QString& fileName)
{
    QString name = fileName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

QCoro::Task<> downloadResources(QWidget* context, std::shared_ptr<FilePickerService> picker,
                                std::shared_ptr<AppCacheManager> cacheManager, UserResourceList resources)
{
    // The widget may be destroyed during any of the awaits below, so it is held through a
    // QPointer.
    QPointer<QWidget> where(context);
    QString folder;
    try {
        folder = co_await picker->pickFolder();
    } catch (const std::exception& e) {
        showErrorToast(where, QStringLiteral("下载过程中出现错误: ") + QString::fromUtf8(e.what()));
        co_return;
    }
    // No folder means there is nothing to do, and it ends without a toast.
    if (folder.isEmpty())
        co_return;
    for (const UserResource& resource : resources) {
        // Declared outside the try so that the catch block can name the file.
        const QString shownName = resource->fileName;
        try {
            const QString name = downloadFileName(shownName);
            // Unusable names are refused before the fetch, so nothing is downloaded for them.
            if (name.isEmpty())
                throw std::runtime_error("the file name cannot be used");
            if (!cacheManager)
                throw std::runtime_error("no cache manager");
            const QString source = co_await cacheManager->getSingleFile(resource->ossKey);
            const QString target = QDir(folder).filePath(name);
            // The test uses the reduced name, while the question shows the name as given. The file
            // has been fetched by now, so declining saves only the copy.
            if (QFileInfo::exists(target)) {
                const bool overwrite = co_await askToOverwrite(shownName, where);
                if (!overwrite) {
                    showInfoToast(where, QStringLiteral("已跳过 ") + shownName);
                    continue;
                }
            }
            copyReplacing(source, target);
            showSuccessToast(where, QStringLiteral("下载成功"));
        } catch (const std::exception& e) {
            showErrorToast(where, QStringLiteral("文件 ") + shownName + QStringLiteral(" 下载失败: ") +
                                      QString::fromUtf8(e.what()));
        }
    }
}

} // namespace mofan
