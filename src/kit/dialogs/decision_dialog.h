#pragma once
// A question with two answers: a title, a text and, at the bottom right, a
// cancel button (no) and an action button (yes), the action in red when it
// destroys something. Shown with showDecisionDialog, which gives the answer;
// anything but the action button (cancel, Escape, a click beside the box
// unless that is turned off) answers no. Without a cancel text it is a notice
// with the action button alone.
#include "kit/dialogs/dialog_card.h"
#include "kit/theme/type_steps.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <functional>

class QLabel;

namespace mofan {

class GeneralButton;

class DecisionDialog : public DialogCard {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;

    struct Params {
        QString title {};
        QString message {};
        QString cancelText {};
        QString confirmText {};
        bool destructive = false;
        int titleFontSize = typeStep::kHeadlineSmall;
        bool barrierDismissible = true; // a click beside the box closes it
        QColor barrierColour {};         // black at 40 % when not given
        // A Material icon (kit/icons/material_icon.h) before the title, in
        // the action's red for a destructive question; 0 for none.
        int titleIcon = 0;
        // Made under the message (what the question is about); none by default.
        std::function<QWidget*(QWidget* parent)> content {};

        // A question before deleting: "取消" and a red "删除".
        static Params deletion(QString title, QString message);
    };

    explicit DecisionDialog(Params params, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QLabel* messageLabel() const { return message_; }
    // Null when the dialog has no cancel text.
    GeneralButton* cancelButton() const { return cancel_; }
    GeneralButton* confirmButton() const { return confirm_; }
    bool confirmed() const { return confirmed_; }

private:
    QLabel* title_ = nullptr;
    QLabel* message_ = nullptr;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* confirm_ = nullptr;
    bool confirmed_ = false;
};

// True only when the action button closed the dialog.
QCoro::Task<bool> showDecisionDialog(DecisionDialog::Params params, QWidget* context);

} // namespace mofan
