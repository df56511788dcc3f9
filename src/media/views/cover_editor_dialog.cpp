#include "media/views/cover_editor_dialog.h"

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
} // namespace

QCoro::Task<> showCoverEditorDialog(QWidget* context, QString videoPath, Clock& clock,
                                    std::function<void(QByteArray)> onConfirm)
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
    buttons->addWidget(new GeneralButton({.type = ButtonType::text,
                                          .onPressed =
                                              [editorRef, onConfirm] {
                                                  if (!editorRef)
                                                      return;
                                                  if (onConfirm)
                                                      onConfirm(editorRef->croppedCover());
                                                  closeModalDialog(editorRef);
                                              },
                                          .text = QStringLiteral("确定")},
                                         card));
    buttons->addWidget(new GeneralButton({.type = ButtonType::text,
                                          .onPressed =
                                              [editorRef] {
                                                  if (editorRef)
                                                      closeModalDialog(editorRef);
                                              },
                                          .text = QStringLiteral("取消")},
                                         card));
    column->addLayout(buttons);

    const std::function<void()> onClosed = [editorRef] {
        if (editorRef)
            editorRef->dispose();
    };
    co_await showModalDialog(card, context, onClosed);
}

} // namespace mofan
