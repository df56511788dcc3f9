/*
 * Runs each card action as a coroutine that waits for a dialog and then turns to the bloc. The
 * bloc and the document are taken by value, so they live in the coroutine while it is suspended.
 * The section is a plain pointer that may die meanwhile, so rename and delete watch it through a
 * QPointer.
 */
#include "virtual_humans/views/memory_document_actions.h"

#include "virtual_humans/models/memory_upload_rules.h"
#include "virtual_humans/state/memory_documents_bloc.h"
#include "virtual_humans/views/memory_rename_dialog.h"
#include "virtual_humans/views/memory_segment_preview_dialog.h"

#include "kit/dialogs/decision_dialog.h"
#include "kit/feedback/toast.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace mofan {

namespace {

DecisionDialog::Params deleteDocumentQuestion()
{
    return DecisionDialog::Params::deletion(QStringLiteral("删除确认"),
                                            QStringLiteral("确定要删除这个记忆文档吗？"));
}

} // namespace

QCoro::Task<> previewMemoryDocument(std::shared_ptr<MemoryDocumentsBloc> bloc, MemoryDocument document,
                                    QWidget* section)
{
    co_await showMemorySegmentPreviewDialog(std::move(bloc), document.id, document.name, section);
}

QCoro::Task<> renameMemoryDocument(std::shared_ptr<MemoryDocumentsBloc> bloc, MemoryDocument document,
                                   QWidget* section)
{
    QPointer<QWidget> view(section);
    const MemoryFileNameParts parts = splitMemoryFileName(document.displayName());
    const std::optional<QString> prefix = co_await showMemoryRenameDialog(parts, section);
    // Cancelling, an empty name and a section that has gone all end the action before the bloc is
    // asked.
    if (!prefix || prefix->isEmpty() || !view)
        co_return;

    // Only the part before the suffix was edited; with the suffix ".txt", the answer "notes"
    // becomes "notes.txt".
    const QString fileName = *prefix + parts.suffix;
    const std::optional<QString> failure = co_await bloc->renameDocument(document, fileName);
    // The section may have gone during the save. The rename itself has been carried out or refused
    // by then; only the toast is dropped.
    if (!view)
        co_return;
    if (failure)
        showErrorToast(view, *failure);
    else
        showSuccessToast(view, QStringLiteral("名称修改成功"));
}

QCoro::Task<> deleteMemoryDocument(std::shared_ptr<MemoryDocumentsBloc> bloc, MemoryDocument document,
                                   QWidget* section)
{
    QPointer<QWidget> view(section);
    const DecisionDialog::Params question = deleteDocumentQuestion();
    const bool confirmed = co_await showDecisionDialog(question, section);
    // The document is named by its id alone, and nothing is awaited: the event is only handed
    // over.
    if (confirmed && view)
        bloc->add(MemoryEventDeleteDocument{document.id});
}

} // namespace mofan
