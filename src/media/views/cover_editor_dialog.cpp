/*
 * Builds the dialog around a cover editor and runs its confirm step. A press on the confirm button
 * starts a detached coroutine that takes the current crop, awaits the caller's answer and closes
 * the dialog if allowed. The button's loading state serves as the lock against a second run.
 * Closing disposes the editor, and the handlers hold guarded pointers because the widgets may go
 * while an answer is awaited.
 */
#include "media/views/cover_editor_dialog.h"

#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/dialog_card.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "media/views/cover_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kCoverDialogPadding = spaceStep::kXl;
constexpr int kCoverDialogGap = spaceStep::kLg;
constexpr int kCoverDialogButtonGap = spaceStep::kSm;

// Runs the confirm once at a time; the dialog closes when it says so and
// is still open.
QCoro::Task<> confirmCoverDialog(QPointer<CoverEditor> editor, QPointer<GeneralButton> button,
                                 CoverEditorConfirm onConfirm)
{
    if (!editor || !button || button->isLoading())
        co_return;
    // Without a callback there is nothing to wait for, and the dialog simply closes.
    bool close = true;
    if (onConfirm) {
        // Set before the first await, so a second press already finds the button loading.
        button->setLoading(true);
        // Taken before the await: a crop made while the confirm runs is not part of what is handed
        // over.
        const QByteArray cover = editor->croppedCover();
        try {
            close = co_await onConfirm(cover);
        } catch (...) {
            close = false; // a failed confirm keeps the dialog for another try
        }
        // The dialog can be closed during the await, so button and editor are each tested again
        // before use.
        if (button)
            button->setLoading(false);
    }
    if (close && editor)
        closeModalDialog(editor);
}
} // namespace

QCoro::Task<> showCoverEditorDialog(QWidget* context, QString videoPath, Clock& clock,
                                    CoverEditorConfirm onConfirm)
{
    auto* card = new DialogCard();
    card->setObjectName(QStringLiteral("coverEditorDialog"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kCoverDialogPadding, kCoverDialogPadding, kCoverDialogPadding, kCoverDialogPadding);
    column->setSpacing(kCoverDialogGap);

    auto* title = new QLabel(QStringLiteral("封面编辑"), card);
    QFont font = title->font();
    font.setPointSize(typeStep::kTitle);
    font.setBold(true);
    title->setFont(font);
    title->setWordWrap(false);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, themeColorsOf(context).text);
    title->setPalette(palette);
    column->addWidget(title);

    auto* editor = new CoverEditor(videoPath, clock, card);
    column->addWidget(editor, 1);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(kCoverDialogButtonGap);
    buttons->addStretch(1);
    QPointer<CoverEditor> editorRef(editor);
    auto* confirm = new GeneralButton({.type = ButtonType::text, .text = QStringLiteral("确定")}, card);
    confirm->setObjectName(QStringLiteral("coverEditorConfirm"));
    QPointer<GeneralButton> confirmRef(confirm);
    // The card is the context object, so the connection ends with it. The lambda keeps its own
    // copy of onConfirm for repeated presses.
    QObject::connect(confirm, &GeneralButton::clicked, card, [editorRef, confirmRef, onConfirm] {
        runDetached(confirmCoverDialog(editorRef, confirmRef, onConfirm));
    });
    buttons->addWidget(confirm);
    buttons->addWidget(new GeneralButton({.type = ButtonType::text,
                                          .onPressed =
                                              [editorRef] {
                                                  if (editorRef)
                                                      closeModalDialog(editorRef);
                                              },
                                          .text = QStringLiteral("取消")},
                                         card));
    // The cancel button was created inside the call above and is found as the last item of the
    // row, so nothing may be added in between.
    buttons->itemAt(buttons->count() - 1)->widget()->setObjectName(QStringLiteral("coverEditorCancel"));
    column->addLayout(buttons);

    // Stops the timers and the player as the dialog closes instead of leaving that to the editor's
    // destructor, whose later call then finds nothing to do.
    const std::function<void()> onClosed = [editorRef] {
        if (editorRef)
            editorRef->dispose();
    };
    co_await showModalDialog(card, context, onClosed);
}

} // namespace mofan
