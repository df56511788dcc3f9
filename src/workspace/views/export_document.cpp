#include "workspace/views/export_document.h"

#include "core/cloud/file_download.h"
#include "kit/feedback/toast.h"
#include "platform/editor/convert/document_markdown_encoder.h"
#include "platform/files/save_file_dialog.h"

#include <QPointer>
#include <QWidget>

namespace mofan {

QCoro::Task<> exportDocument(QWidget* context, const EditorDocument& document, ExportFileType type, QString title,
                             SaveTargetChooser chooseTarget)
{
    QPointer<QWidget> guard(context);
    // Work on a copy: signing must not change the addresses on screen.
    EditorDocument copy = readEditorDocument(writeEditorDocument(document));
    co_await signDocumentImageUrls(copy);
    const QString markdown = encodeDocumentMarkdown(copy);

    const QString proposed = exportFileName(title) + QLatin1Char('.') + exportFileExtension(type);
    // Not a conditional expression: GCC 12 destroys its awaited temporaries twice.
    QString path;
    if (chooseTarget)
        path = co_await chooseTarget(proposed);
    else
        path = co_await chooseSaveFile(proposed);
    if (path.isEmpty())
        co_return;

    if (type == ExportFileType::pdf) {
        const QByteArray pdf = co_await renderMarkdownPdf(markdown);
        writeFileAtomically(path, pdf);
        if (guard)
            showSuccessToast(guard, QStringLiteral("导出 PDF 完成"));
        co_return;
    }
    const auto word = co_await fetchWordFile(markdown);
    if (word.isLeft()) {
        if (guard)
            showErrorToast(guard, QStringLiteral("导出失败：") + word.failure().msg);
        co_return;
    }
    writeFileAtomically(path, word.value());
    if (guard)
        showSuccessToast(guard, QStringLiteral("导出 Word 完成"));
}

} // namespace mofan
