#include "studio_tasks/views/knowledge/export_knowledge_markdown.h"

#include "studio_tasks/models/knowledge_markdown.h"

#include "core/clock/clock.h"
#include "core/logging/log_text.h"
#include "kit/feedback/toast.h"
#include "platform/files/save_file_dialog.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWidget>

#include <exception>
#include <stdexcept>

namespace mofan {

namespace {

// QSaveFile replaces the file only once everything is written, so a failed
// write leaves an earlier export whole.
void writeKnowledgeFile(const QString& path, const QString& text)
{
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error((QStringLiteral("FileSystemException: ") + file.errorString()
                                  + QStringLiteral(", path = '") + path + QLatin1Char('\''))
                                     .toStdString());
}

} // namespace

KnowledgeSaveChooser systemSaveChooser()
{
    return [](QString fileName, QString title, QStringList extensions) -> QCoro::Task<SaveDialogAnswer> {
        const QString platform = QGuiApplication::platformName();
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || platform == QLatin1String("offscreen")
            || platform == QLatin1String("minimal"))
            co_return SaveDialogAnswer::unavailable();
        auto dialog = chooseSaveFile(fileName, title, extensions);
        const QString path = co_await std::move(dialog);
        co_return path.isEmpty() ? SaveDialogAnswer::cancelled() : SaveDialogAnswer::chosen(path);
    };
}

DownloadsFolderLookup systemDownloadsFolder()
{
    return []() -> Nullable<QString> {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        if (folder.isEmpty())
            return {};
        return folder;
    };
}

QCoro::Task<> exportKnowledgeMarkdown(QWidget* page, QList<KnowledgeArtifact> artifacts, Nullable<QString> taskTitle,
                                      KnowledgeSaveChooser choose, DownloadsFolderLookup downloads)
{
    QPointer<QWidget> guard(page);
    if (!choose)
        choose = systemSaveChooser();
    if (!downloads)
        downloads = systemDownloadsFolder();
    if (artifacts.isEmpty()) {
        showInfoToast(guard, QStringLiteral("暂无可下载的数据"));
        co_return;
    }
    try {
        const QDateTime now = Clock::instance().now();
        const QString markdown = buildKnowledgeMarkdown(taskTitle, artifacts, now);
        const QString fileName = knowledgeExportFileName(now);

        const QString title = QStringLiteral("选择保存位置");
        const QStringList extensions{QStringLiteral("md")};
        auto asked = choose(fileName, title, extensions);
        const SaveDialogAnswer answer = co_await std::move(asked);

        QString path = answer.path;
        if (answer.kind == SaveDialogAnswer::Kind::unavailable) {
            if (guard)
                showInfoToast(guard, QStringLiteral("文件选择器不可用，使用默认下载目录"));
            const Nullable<QString> folder = downloads();
            if (!folder || folder->isEmpty()) {
                if (guard)
                    showInfoToast(guard, QStringLiteral("无法获取下载目录，导出失败"));
                co_return;
            }
            path = *folder + QLatin1Char('/') + fileName;
        } else if (answer.kind == SaveDialogAnswer::Kind::cancelled || path.isEmpty()) {
            if (guard)
                showInfoToast(guard, QStringLiteral("已取消导出"));
            co_return;
        }
        if (!guard)
            co_return;
        showInfoToast(guard, QStringLiteral("正在保存文件..."));
        writeKnowledgeFile(path, markdown);
        if (guard)
            showInfoToast(guard, QStringLiteral("文件已成功保存到: ") + path);
    } catch (...) {
        const QString printed = describeException(std::current_exception());
        if (guard)
            showInfoToast(guard, QStringLiteral("保存失败: ") + printed);
    }
}

} // namespace mofan
