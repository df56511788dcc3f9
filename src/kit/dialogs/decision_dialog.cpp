/*
 * Builds a question box from a Params record and turns its outcome into a bool. The constructor
 * stacks title, message, optional content and buttons; the confirm button sets confirmed_ before
 * closing, while cancel closes without touching it. showDecisionDialog creates the box, gives
 * showModalDialog a callback that copies confirmed_ into a shared flag, and returns that flag
 * after the wait.
 */
#include "kit/dialogs/decision_dialog.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace mofan {

namespace {
constexpr QMargins kDecisionDialogPadding(spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl, spaceStep::kLg);
constexpr int kDecisionDialogMessageFontSize = typeStep::kBody;
constexpr int kGapBelowTitle = spaceStep::kLg;
constexpr int kDecisionDialogGapAboveButtons = spaceStep::k2xl;
constexpr int kButtonGap = spaceStep::kSm;
constexpr ButtonSize kDecisionDialogButtonSize = ButtonSize::medium;
constexpr int kDecisionDialogTitleIconGap = spaceStep::kSm;
} // namespace

// Fills in what a deletion needs and leaves the icon, content and barrier settings at their
// defaults, so a caller can still adjust them before showing the box.
DecisionDialog::Params DecisionDialog::Params::deletion(QString title, QString message)
{
    Params params;
    params.title = std::move(title);
    params.message = std::move(message);
    params.cancelText = QStringLiteral("取消");
    params.confirmText = QStringLiteral("删除");
    params.destructive = true;
    return params;
}

DecisionDialog::DecisionDialog(Params params, QWidget* parent) : DialogCard(parent)
{
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kDecisionDialogPadding);
    column->setSpacing(0);

    title_ = new QLabel(params.title, this);
    title_->setObjectName(QStringLiteral("decisionTitle"));
    title_->setWordWrap(true);
    QFont titleFont = title_->font();
    titleFont.setPixelSize(params.titleFontSize);
    titleFont.setWeight(QFont::DemiBold);
    title_->setFont(titleFont);
    // Without an icon the title goes straight into the column. With one, a nested row holds both,
    // and the title's stretch of 1 gives it the width the icon leaves.
    if (params.titleIcon != 0) {
        auto* titleRow = new QHBoxLayout;
        titleRow->setContentsMargins(0, 0, 0, 0);
        titleRow->setSpacing(kDecisionDialogTitleIconGap);
        // A question that destroys nothing passes an invalid QColor, meaning no colour of its own.
        const QColor iconColor = params.destructive ? themeOf(parent).fixedColors.dangerButton : QColor();
        titleRow->addWidget(materialIcon(params.titleIcon, params.titleFontSize, iconColor, this), 0, Qt::AlignVCenter);
        titleRow->addWidget(title_, 1);
        column->addLayout(titleRow);
    } else {
        column->addWidget(title_);
    }
    column->addSpacing(kGapBelowTitle);

    message_ = new QLabel(params.message, this);
    message_->setObjectName(QStringLiteral("decisionMessage"));
    message_->setWordWrap(true);
    QFont messageFont = message_->font();
    messageFont.setPixelSize(kDecisionDialogMessageFontSize);
    message_->setFont(messageFont);
    column->addWidget(message_);
    // The function is called once, during construction, with this dialog as the parent. When it is
    // unset, both the widget and the gap above it are left out.
    if (params.content) {
        column->addSpacing(kGapBelowTitle);
        column->addWidget(params.content(this));
    }
    column->addSpacing(kDecisionDialogGapAboveButtons);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kButtonGap);
    row->addStretch(1);
    // An empty text drops the button and leaves cancel_ null; the stretch before it still keeps
    // the confirm button at the right.
    if (!params.cancelText.isEmpty()) {
        GeneralButton::Params cancelParams;
        cancelParams.size = kDecisionDialogButtonSize;
        cancelParams.type = ButtonType::text;
        cancelParams.text = params.cancelText;
        cancelParams.onPressed = [this] { closeModalDialog(this); };
        cancel_ = new GeneralButton(std::move(cancelParams), this);
        cancel_->setObjectName(QStringLiteral("decisionCancel"));
        row->addWidget(cancel_);
    }
    GeneralButton::Params confirmParams;
    confirmParams.size = kDecisionDialogButtonSize;
    confirmParams.type = ButtonType::text;
    confirmParams.text = params.confirmText;
    if (params.destructive)
        confirmParams.textColor = themeOf(parent).fixedColors.dangerButton;
    confirmParams.onPressed = [this] {
        // Has to be set before the close: the callback in showDecisionDialog reads this flag when
        // the box closes, and in the reverse order it could copy false for a confirmed question.
        confirmed_ = true;
        closeModalDialog(this);
    };
    confirm_ = new GeneralButton(std::move(confirmParams), this);
    confirm_->setObjectName(QStringLiteral("decisionConfirm"));
    row->addWidget(confirm_);
    column->addLayout(row);
}

QCoro::Task<bool> showDecisionDialog(DecisionDialog::Params params, QWidget* context)
{
    // The dismissal mode and the barrier colour are taken out here because params is moved into
    // the dialog below and must not be relied on afterwards.
    const ModalDismissal dismissal = params.barrierDismissible ? ModalDismissal::byUser : ModalDismissal::byEscape;
    const QColor barrier = params.barrierColour;
    auto* dialog = new DecisionDialog(std::move(params));
    // Starts as no, and is shared with the callback so that the answer can still be read once the
    // dialog is gone.
    auto answer = std::make_shared<bool>(false);
    // Lets the callback notice a dialog that was already destroyed; the answer is then no, instead
    // of a read from a dead object.
    QPointer<DecisionDialog> shown(dialog);
    // Named before the await: GCC 12 may destroy a temporary of the awaited
    // expression twice.
    std::function<void()> onClosed = [shown, answer] { *answer = shown && shown->confirmed(); };
    co_await showModalDialog(dialog, context, std::move(onClosed), dismissal, barrier);
    co_return *answer;
}

} // namespace mofan
