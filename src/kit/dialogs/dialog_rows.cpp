/*
 * Builds two reusable button rows and returns pointers to their parts in small structs. Neither
 * function adds its row to the dialog: the caller has to put it into a layout, which also gives
 * the parentless buttons their owner. The close and cancel buttons call closeModalDialog
 * themselves.
 */
#include "kit/dialogs/dialog_rows.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/spacing_steps.h"

#include <QHBoxLayout>
#include <QPointer>

namespace mofan {

namespace {
constexpr int kCloseIconSize = 20;
constexpr int kActionGap = spaceStep::kSm;
} // namespace

DialogHead dialogHead(QWidget* dialog, QWidget* title)
{
    DialogHead head;
    head.row = new QHBoxLayout;
    // The stretch of 1 gives the title the spare width and so pushes the close button to the far
    // end.
    head.row->addWidget(title, 1, Qt::AlignVCenter);
    GeneralButton::Params close;
    close.size = ButtonSize::small;
    close.type = ButtonType::none;
    close.icon = materialIcon(material::kClose, kCloseIconSize);
    // The guarded pointer becomes null when the dialog is destroyed, so a late click does nothing.
    close.onPressed = [dialog = QPointer<QWidget>(dialog)] {
        if (dialog)
            closeModalDialog(dialog);
    };
    head.close = new GeneralButton(std::move(close));
    head.row->addWidget(head.close, 0, Qt::AlignVCenter);
    return head;
}

DialogActions dialogActions(QWidget* dialog, const QString& confirmText, std::function<void()> onConfirm)
{
    DialogActions actions;
    actions.row = new QHBoxLayout;
    actions.row->setSpacing(kActionGap);
    actions.row->addStretch(1);
    GeneralButton::Params cancel;
    cancel.type = ButtonType::outline;
    cancel.text = QStringLiteral("取消");
    cancel.onPressed = [dialog = QPointer<QWidget>(dialog)] {
        if (dialog)
            closeModalDialog(dialog);
    };
    actions.cancel = new GeneralButton(std::move(cancel));
    actions.row->addWidget(actions.cancel);
    GeneralButton::Params confirm;
    confirm.type = ButtonType::primary;
    confirm.text = confirmText;
    // Runs the caller's function and nothing more, so that function has to close the dialog
    // itself, as the one in DatePickerDialog does.
    confirm.onPressed = std::move(onConfirm);
    actions.confirm = new GeneralButton(std::move(confirm));
    actions.row->addWidget(actions.confirm);
    return actions;
}

} // namespace mofan
