/*
 * Runs the actions on a finished AI text as coroutines over a shared host. Each one checks the
 * host's state, awaits a conversion, dialog or request, then looks at the host again, because the
 * view can go away during any wait. What must survive a wait is copied into locals first.
 * Exceptions become a logged line and an error toast, except in setRecordLike, which lets them
 * reach its caller. Saving and restoring share editor.isSaving, which is raised around the request
 * and lowered on success and failure alike.
 */
#include "instant_creation/actions/views/output_actions.h"

#include "instant_creation/actions/services/creation_answer_images.h"
#include "instant_creation/actions/services/output_action_api.h"
#include "instant_creation/actions/views/new_article_hand_off.h"
#include "instant_creation/engine/state/ai_agent_bloc.h"

#include "ai_editing/assistant/ai_result_to_document.h"
#include "core/state/run_detached.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/feedback/loading_dialog.h"
#include "kit/feedback/toast.h"
#include "platform/clipboard/editor_clipboard.h"
#include "platform/editor/state/editor_state.h"
#include "records/json_read.h"

#include <QDebug>
#include <QKeySequence>
#include <QShortcut>

#include <exception>
#include <optional>
#include <stdexcept>

namespace mofan {

namespace {

// The view rebuilds from the host's changed fields.
void notifyOutputView(const OutputActionHost& host)
{
    // Both are tested because a running action can get here after the view is gone; the host's
    // fields are then updated without a rebuild.
    if (host.context && host.changed)
        host.changed();
}

void leaveReEditor(const OutputActionHost& host)
{
    if (host.onExit)
        host.onExit();
}

void reloadOpenCreation(const OutputActionHost& host, const QString& id)
{
    if (host.services.agentBloc)
        host.services.agentBloc->add(AIAgentEventFetchAndUpdateOpenRagCreation{id});
}

// Saving uses this one serialization for the text it sends and for the later comparison, so equal
// documents compare as equal strings.
QString editorDocumentText(const EditorState& editor)
{
    return QString::fromStdString(editor.document().toJsonText());
}

// A missing creation, a missing text and an empty text all count as not re-edited.
bool hasReEditedText(const Nullable<TDWIMAiRagCreation>& creation)
{
    return creation && creation->reEditorText && !creation->reEditorText->isEmpty();
}

QString exceptionText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

QCoro::Task<> copyCreationResult(std::shared_ptr<OutputActionHost> host, QString text)
{
    std::optional<QString> failure;
    try {
        AiAnswerImages noPictures; // named: a temporary in an awaited call may be freed early
        const QString plain = co_await expandImagePlaceholders(std::move(text), std::move(noPictures), false);
        EditorClipboardData data;
        data.plainText = plain;
        writeEditorClipboard(data);
    } catch (const std::exception& error) {
        failure = exceptionText(error);
    }
    // Failure ends here with a log line only; unlike the other actions, copying shows no error
    // toast.
    if (failure) {
        qDebug().noquote() << QStringLiteral("复制失败: ") + *failure;
        co_return;
    }
    // Asked after the wait, since the clipboard is written whether or not the view is still shown,
    // but the toast needs the view.
    if (host->isShown())
        showSuccessToast(host->context, kCopiedMessage);
}

QCoro::Task<> createArticleFromResult(std::shared_ptr<OutputActionHost> host, QString text)
{
    if (!host->context)
        co_return;
    // The dialog lives in the view's window; keep that to close it even when
    // the view goes meanwhile.
    const QPointer<QWidget> window = host->context->window();
    showLoadingDialog(host->context);
    std::optional<QString> failure;
    try {
        // The pictures are gathered before the wait, from the creation the host holds at that
        // moment, and moved into the conversion.
        AiAnswerImages images = creationAnswerImages(host->creation, host->services.imageCache);
        const Document document = co_await aiResultToDocument(std::move(text), std::move(images));
        const QString content = QString::fromStdString(document.toJsonText());
        // Read once after the conversion, so closing the dialog and the hand-off act on the same
        // answer. A hidden view with a living window has its loading dialog closed here, and the
        // hand-off still runs with shown as false.
        const bool shown = host->isShown();
        if (!shown && window)
            hideLoadingDialog(window);
        handOffToNewArticle(host->context, shown, host->services.newArticle, content, host->callRecord.theme);
    } catch (const std::exception& error) {
        failure = exceptionText(error);
    }
    if (!failure)
        co_return;
    // Reached only on failure. The dialog is closed through the window, which may outlive the
    // view, while the toast needs the view itself.
    qDebug().noquote() << QStringLiteral("创建新爆文失败: ") + *failure;
    if (window)
        hideLoadingDialog(window);
    if (host->isShown())
        showErrorToast(host->context, kNewArticleFailedMessage);
}

QCoro::Task<> saveReEditedText(std::shared_ptr<OutputActionHost> host)
{
    // The first test also keeps a second Ctrl+S from posting again while a request is under way.
    if (!host->editorState || host->editor.isSaving)
        co_return;
    if (!host->editor.isModified) {
        if (host->isShown())
            showInfoToast(host->context, kNothingToSaveMessage);
        co_return;
    }
    // An own reference keeps the editor alive through the request, because its document is read
    // again afterwards.
    const std::shared_ptr<EditorState> editor = host->editorState;
    const QString content = editorDocumentText(*editor);
    // Raised before the first wait, with nothing suspending between the test above and this line,
    // so two saves cannot both pass the test.
    host->editor.isSaving = true;
    notifyOutputView(*host);

    bool accepted = false;
    std::optional<QString> failure;
    QString creationId;
    try {
        // Thrown inside the try so that a missing creation takes the same path as a failed
        // request: the flag is lowered, the view told and the error toast shown.
        if (!host->creation)
            throw std::runtime_error("no creation to save the text of");
        creationId = host->creation->id;
        accepted = co_await postReEditorText(creationId, content);
    } catch (const std::exception& error) {
        failure = exceptionText(error);
    }
    host->editor.isSaving = false;
    if (failure)
        qDebug().noquote() << QStringLiteral("保存编辑内容失败: ") + *failure;
    // A refusal and an exception end alike. savedContent and isModified stay untouched, so the
    // text still counts as modified and can be saved again.
    if (failure || !accepted) {
        notifyOutputView(*host);
        if (host->isShown())
            showErrorToast(host->context, kSaveFailedMessage);
        co_return;
    }
    // What was sent becomes the saved content, not what the editor holds now. If "A" was sent and
    // the user has typed on to "AB", savedContent is "A" and isModified stays true.
    host->editor.savedContent = content;
    // Typing while the request ran leaves the newer text unsaved.
    host->editor.isModified = editorDocumentText(*editor) != content;
    notifyOutputView(*host);
    // The saved state above is recorded even for a hidden view; only the reload and the toast
    // depend on it being shown.
    if (!host->isShown())
        co_return;
    reloadOpenCreation(*host, creationId);
    showSuccessToast(host->context, kSavedMessage);
}

QCoro::Task<> restoreOriginalCreationText(std::shared_ptr<OutputActionHost> host)
{
    // Modified but unsaved text is enough to need the question, even when the server holds no
    // re-edited text yet.
    if (!host->editor.isModified && !hasReEditedText(host->creation)) {
        leaveReEditor(*host);
        co_return;
    }
    if (host->editor.isSaving || !host->isShown())
        co_return;
    DecisionDialog::Params question;
    question.title = kRestoreTitle;
    question.message = kRestoreQuestion;
    question.cancelText = kRestoreCancelText;
    question.confirmText = kRestoreConfirmText;
    question.destructive = true;
    const bool confirmed = co_await showDecisionDialog(question, host->context);
    if (!confirmed)
        co_return;
    // The creation is looked up again because it may have changed while the question was open.
    // Without one there is nothing to clear on the server, so editing simply ends.
    if (!host->creation) {
        leaveReEditor(*host);
        co_return;
    }
    // Copied so that the request and the later reload name the same creation, whatever the host
    // holds by then.
    const QString creationId = host->creation->id;
    host->editor.isSaving = true;
    notifyOutputView(*host);

    bool accepted = false;
    std::optional<QString> failure;
    try {
        // Goes through the same request as a save, with an empty text in place of the document.
        accepted = co_await postReEditorText(creationId, QString());
    } catch (const std::exception& error) {
        failure = exceptionText(error);
    }
    host->editor.isSaving = false;
    if (failure)
        qDebug().noquote() << QStringLiteral("还原修改失败: ") + *failure;
    // On failure the user stays in the re-editor, with the edited text still there.
    if (failure || !accepted) {
        notifyOutputView(*host);
        if (host->isShown())
            showErrorToast(host->context, kRestoreFailedMessage);
        co_return;
    }
    notifyOutputView(*host);
    if (!host->isShown())
        co_return;
    // The reload is queued before editing is left, and uses the id taken before the request.
    reloadOpenCreation(*host, creationId);
    showSuccessToast(host->context, kRestoredMessage);
    leaveReEditor(*host);
}

void createArticleFromEditedResult(std::shared_ptr<OutputActionHost> host)
{
    // Nothing in this function waits, so the view found shown here is still taken as shown at the
    // hand-off, which therefore gets a plain true.
    if (!host->editorState || !host->isShown())
        return;
    showLoadingDialog(host->context);
    try {
        handOffToNewArticle(host->context, true, host->services.newArticle, editorDocumentText(*host->editorState),
                            host->callRecord.theme);
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("创建新爆文失败: ") + exceptionText(error);
        hideLoadingDialog(host->context);
        showErrorToast(host->context, kNewArticleFailedMessage);
    }
}

QCoro::Task<> exportEditedResult(std::shared_ptr<OutputActionHost> host, int menuValue)
{
    // The menu value is settled before the host is looked at, so an unknown value ends the action
    // without a toast or any other effect.
    ExportFileType type = ExportFileType::pdf;
    if (menuValue == kExportPdfMenuValue)
        type = ExportFileType::pdf;
    else if (menuValue == kExportWordMenuValue)
        type = ExportFileType::word;
    else
        co_return;
    if (!host->editorState || !host->isShown())
        co_return;
    // Editor, title and chooser are held locally: the export can wait a long time for the user,
    // and the host may be given other values meanwhile.
    const std::shared_ptr<EditorState> editor = host->editorState;
    const QString title = host->callRecord.theme;
    const SaveTargetChooser chooser = host->services.chooseExportTarget;
    QWidget* context = host->context;
    bool failed = false;
    try {
        co_await exportDocument(context, editor->document(), type, title, chooser);
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("导出失败: ") + exceptionText(error);
        failed = true;
    }
    if (failed && host->isShown())
        showErrorToast(host->context, QString::fromUtf8(kExportFailedMessage));
}

QCoro::Task<> exportCreationResult(std::shared_ptr<OutputActionHost> host, QString text, ExportFileType type)
{
    if (!host->isShown())
        co_return;
    const QString title = host->callRecord.theme;
    const SaveTargetChooser chooser = host->services.chooseExportTarget;
    bool failed = false;
    try {
        AiAnswerImages images = creationAnswerImages(host->creation, host->services.imageCache);
        const Document document = co_await aiResultToDocument(std::move(text), std::move(images));
        // Read only after the conversion, since the view may have gone during it. Without a
        // context the export is skipped and no error is shown.
        QWidget* context = host->context;
        if (context)
            co_await exportDocument(context, document, type, title, chooser);
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("导出失败: ") + exceptionText(error);
        failed = true;
    }
    if (failed && host->isShown())
        showErrorToast(host->context, QString::fromUtf8(kExportFailedMessage));
}

// One value covers both buttons. Pressing dislike while like is lit comes in with on as false and
// sends the disliked value, which replaces the like; pressing the lit button itself sends the
// neutral value.
qint64 likeValueToSend(LikeButton button, bool on)
{
    if (on)
        return kCallRecordLikeNone;
    return button == LikeButton::like ? kCallRecordLiked : kCallRecordDisliked;
}

QCoro::Task<bool> setRecordLike(std::shared_ptr<OutputActionHost> host, LikeButton button, bool on)
{
    const qint64 value = likeValueToSend(button, on);
    const QString recordId = host->callRecord.id;
    // No try surrounds this. An exception leaves likeState as it was and passes to the awaiting
    // caller.
    const bool accepted = co_await postCallRecordLike(recordId, value);
    if (!accepted) {
        const bool unchanged = on;
        co_return unchanged;
    }
    // Changed only after the server accepted, so a refused press needs nothing rolled back.
    host->likeState = value;
    notifyOutputView(*host);
    const bool turned = !on;
    co_return turned;
}

// The shortcut holds the host weakly, so it does not keep it alive; a press after the host is gone
// does nothing. Being a child of the editor, the shortcut is deleted with it.
void installReEditorSaveShortcut(QWidget* editor, std::weak_ptr<OutputActionHost> host)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), editor);
    // Limits the keys to moments when the editor or one of its children has the focus.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, editor, [host = std::move(host)] {
        const std::shared_ptr<OutputActionHost> shared = host.lock();
        // Testing isModified here keeps an idle Ctrl+S silent, where saveReEditedText would show
        // the nothing-to-save toast. The detached coroutine gets its own shared reference, which
        // keeps the host alive until the save ends.
        if (shared && shared->editor.isModified)
            runDetached(saveReEditedText(shared));
    });
}

} // namespace mofan
