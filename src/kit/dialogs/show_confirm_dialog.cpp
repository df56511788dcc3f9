#include "kit/dialogs/show_confirm_dialog.h"

#include "kit/dialogs/confirm_dialog.h"
#include "kit/dialogs/show_modal_dialog.h"

#include <QPointer>

namespace mofan {

QCoro::Task<> showConfirmDialog(ConfirmDialog* dialog, QWidget* context)
{
    QObject::connect(dialog, &ConfirmDialog::closeRequested, dialog, [dialog] { closeModalDialog(dialog); });
    QPointer<ConfirmDialog> shown(dialog);
    // Named before the await: GCC 12 may destroy a temporary of the awaited
    // expression twice.
    std::function<void()> onClosed = [shown] {
        if (shown)
            shown->notifyClosed();
    };
    co_await showModalDialog(dialog, context, std::move(onClosed));
}

} // namespace mofan
