/*
 * Lays out a message above a fixed-height row of two buttons and turns their clicks into signals.
 * The dialog does not close itself: both buttons emit closeRequested, and whoever shows the box
 * has to act on it and report back through notifyClosed. The confirm button runs the stored
 * callback before it emits.
 */
#include "kit/dialogs/confirm_dialog.h"

#include "kit/buttons/general_button.h"
#include "kit/i18n/localization.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr QMargins kConfirmDialogPadding(spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl, spaceStep::kLg);
constexpr int kConfirmDialogMessageFontSize = typeStep::kSubtitle;
constexpr int kConfirmDialogGapAboveButtons = spaceStep::kXl;
constexpr ButtonSize kConfirmDialogButtonSize = ButtonSize::large;
// Taken from the metrics of the size the buttons themselves use, so the row's height follows when
// that size is changed.
constexpr int kButtonRowHeight = buttonMetrics(kConfirmDialogButtonSize).height;
} // namespace

ConfirmDialog::ConfirmDialog(QString message, std::function<void()> onConfirm, QWidget* parent)
    : DialogCard(parent, kCornerRadius), onConfirm_(std::move(onConfirm))
{
    setMinimumWidth(kMinWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kConfirmDialogPadding);
    column->setSpacing(0);

    message_ = new QLabel(message, this);
    message_->setObjectName(QStringLiteral("confirmMessage"));
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Gives the wrapped text its bounds, at most 400 wide and 260 high, so a long message cannot
    // grow the box without limit.
    message_->setMaximumSize(kMinWidth, kMessageMaxHeight);
    QFont font = message_->font();
    font.setPixelSize(kConfirmDialogMessageFontSize);
    font.setWeight(QFont::Medium);
    message_->setFont(font);
    column->addWidget(message_);
    column->addSpacing(kConfirmDialogGapAboveButtons);

    auto* buttons = new QWidget(this);
    buttons->setFixedHeight(kButtonRowHeight);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    GeneralButton::Params cancelParams;
    cancelParams.size = kConfirmDialogButtonSize;
    // Outlined on the card: the filled grey of a secondary button lost its
    // label against the light text of the dark theme.
    cancelParams.type = ButtonType::none;
    cancelParams.borderColor = themeOf(this).colorScheme().outline;
    cancelParams.text = i18n("button.cancel");
    cancelParams.onPressed = [this] { Q_EMIT closeRequested(); };
    cancel_ = new GeneralButton(std::move(cancelParams), buttons);
    cancel_->setObjectName(QStringLiteral("confirmCancel"));
    GeneralButton::Params okParams;
    okParams.size = kConfirmDialogButtonSize;
    okParams.type = ButtonType::primary;
    okParams.text = i18n("button.ok");
    okParams.onPressed = [this] {
        // Calling an empty std::function would throw, so a box without an action just asks to be
        // closed. The action comes first, so it has returned before anyone reacts to
        // closeRequested.
        if (onConfirm_)
            onConfirm_();
        Q_EMIT closeRequested();
    };
    ok_ = new GeneralButton(std::move(okParams), buttons);
    ok_->setObjectName(QStringLiteral("confirmOk"));
    // Confirm, then cancel, with equal space around each: half a gap at the
    // edges, a whole one between them.
    row->addStretch(1);
    row->addWidget(ok_);
    // The stretches share the spare width 1:2:1. With 200 pixels left over, 50 go to the left
    // edge, 100 between the buttons and 50 to the right edge.
    row->addStretch(2);
    row->addWidget(cancel_);
    row->addStretch(1);
    column->addWidget(buttons);
}

} // namespace mofan
