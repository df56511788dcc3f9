#pragma once
// The application's confirmation box: a message and a row with OK and cancel.
// OK runs the confirm action (not awaited) and then closes the box; cancel
// only closes it. Shown with showConfirmDialog.
#include "kit/dialogs/dialog_card.h"

#include <functional>

class QLabel;

namespace mofan {

class GeneralButton;

class ConfirmDialog : public DialogCard {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 400;
    static constexpr int kMessageMaxHeight = 260;
    static constexpr int kCornerRadius = 6;

    ConfirmDialog(QString message, std::function<void()> onConfirm, QWidget* parent = nullptr);

    QLabel* messageLabel() const { return message_; }
    GeneralButton* okButton() const { return ok_; }
    GeneralButton* cancelButton() const { return cancel_; }

    // Called by whoever shows the box once it has closed.
    void notifyClosed() { Q_EMIT closed(); }

Q_SIGNALS:
    // OK or cancel was pressed.
    void closeRequested();
    // The box has closed, by whatever way.
    void closed();

private:
    std::function<void()> onConfirm_;
    QLabel* message_ = nullptr;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* ok_ = nullptr;
};

} // namespace mofan
