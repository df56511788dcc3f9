#pragma once
// The rows most dialogs share: a head with the title and a close icon, and
// the actions at the bottom right, "取消" and the dialog's own action. Both
// close the dialog through closeModalDialog.
#include <QString>

#include <functional>

class QHBoxLayout;
class QWidget;

namespace mofan {

class GeneralButton;

struct DialogHead {
    QHBoxLayout* row = nullptr;
    GeneralButton* close = nullptr;
};
// `title` takes the width; the close icon closes `dialog` without a result.
DialogHead dialogHead(QWidget* dialog, QWidget* title);

struct DialogActions {
    QHBoxLayout* row = nullptr;
    GeneralButton* cancel = nullptr;
    GeneralButton* confirm = nullptr;
};
// "取消" (outlined) closes `dialog` without a result; the primary button reads
// `confirmText` and runs `onConfirm`.
DialogActions dialogActions(QWidget* dialog, const QString& confirmText, std::function<void()> onConfirm);

} // namespace mofan
