/*
 * Turns the document into markdown, asks for a target path, writes the file and reports by toast,
 * each step awaiting the one before. The markdown is made before the path is asked for, so edits
 * made while the dialog is open are not exported.
 */
#include "workspace/views/export_document.h"

#include "kit/feedback/toast.h"
#include "platform/files/save_file_dialog.h"

#include <QPointer>
#include <QWidget>

namespace mofan {

// `document` is held by reference and must live until exportMarkdown has finished.
QCoro::Task<> exportDocument(QWidget* context, const EditorDocument& document, ExportFileType type, QString title,
                             SaveTargetChooser chooseTarget)
{
    // The widget can be destroyed during the awaits; the file is still written then, but no toast
    // is shown.
    QPointer<QWidget> guard(context);
    const QString markdown = co_await exportMarkdown(document);

    const QString proposed = exportFileName(title) + QLatin1Char('.') + exportFileExtension(type);
    // Not a conditional expression: GCC 12 destroys its awaited temporaries twice.
    QString path;
    if (chooseTarget)
        path = co_await chooseTarget(proposed);
    else
        path = co_await chooseSaveFile(proposed);
    if (path.isEmpty())
        co_return;

    const Result<bool> written = co_await writeDocumentExport(markdown, type, path);
    if (!guard)
        co_return;
    if (written.isLeft())
        showErrorToast(guard, QStringLiteral("导出失败：") + written.failure().msg);
    else if (type == ExportFileType::pdf)
        showSuccessToast(guard, QStringLiteral("导出 PDF 完成"));
    else
        showSuccessToast(guard, QStringLiteral("导出 Word 完成"));
}

} // namespace mofan
