/*
 * Builds a modal warning and turns its outcome into an awaitable answer. The dialog keeps the
 * answer as its own state, which the check box and the continue button change while it is open. A
 * callback given to the modal helper copies that state into storage shared with the waiting
 * coroutine, so the result does not depend on the dialog still existing when the coroutine
 * resumes.
 */
#include "agents_market/views/switch_agent_dialog.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/dialog_rows.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/forms/choice_indicator.h"
#include "kit/forms/tappable_choice.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/secondary_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace mofan {

namespace {

constexpr QMargins kSwitchDialogPadding(spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl, spaceStep::kXl);
constexpr int kSwitchDialogIcon = 22;
constexpr int kSwitchDialogIconGap = spaceStep::kSm;
constexpr int kSwitchDialogGapBelowTitle = spaceStep::kLg;
constexpr int kSwitchDialogGapBelowText = spaceStep::kLg;
constexpr int kSwitchDialogGapAboveButtons = spaceStep::k2xl;
constexpr double kSwitchDialogLineHeight = 1.5;

} // namespace

SwitchAgentDialog::SwitchAgentDialog(const QWidget* context) : DialogCard(nullptr)
{
    setObjectName(QStringLiteral("switchAgentDialog"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSwitchDialogPadding);
    column->setSpacing(0);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(kSwitchDialogIconGap);
    // The context supplies the icon's colour here, once, at construction; the dialog has no parent
    // yet whose theme it could use.
    titleRow->addWidget(
        materialIcon(material::kWarning, kSwitchDialogIcon, themeOf(context).fixedColors.warningButton, this), 0,
        Qt::AlignVCenter);
    titleRow->addWidget(new GeneralText({.text = kTitle, .fontSize = typeStep::kTitle, .fontWeight = QFont::DemiBold},
                                        this),
                        1, Qt::AlignVCenter);
    column->addLayout(titleRow);
    column->addSpacing(kSwitchDialogGapBelowTitle);

    column->addWidget(new GeneralText({.text = kMessage, .fontSize = typeStep::kBody, .lineHeight = kSwitchDialogLineHeight},
                                      this));
    column->addSpacing(kSwitchDialogGapBelowText);

    dontAskAgain_ = new TappableChoice(
        new ChoiceIndicator(ChoiceIndicator::Kind::checkBox),
        new GeneralText({.text = kDontAskAgain,
                         .fontSize = typeStep::kBody,
                         .colorOf = [](const AppTheme& theme) { return secondaryTextColor(theme); }}),
        0, [this] {
            // The answer holds the state and the box only shows it, so both change together here.
            // The tick is independent of proceed: ticking the box without continuing leaves
            // dontAskAgain true and proceed false.
            answer_.dontAskAgain = !answer_.dontAskAgain;
            dontAskAgain_->setShownChecked(answer_.dontAskAgain);
        },
        this);
    dontAskAgain_->setObjectName(QStringLiteral("switchAgentDontAskAgain"));
    column->addWidget(dontAskAgain_, 0, Qt::AlignLeft);
    column->addSpacing(kSwitchDialogGapAboveButtons);

    DialogActions actions = dialogActions(this, QStringLiteral("继续"), [this] {
        // Set before closing, because the answer is read when the dialog closes; the other order
        // could report a cancel.
        answer_.proceed = true;
        closeModalDialog(this);
    });
    cancel_ = actions.cancel;
    continue_ = actions.confirm;
    cancel_->setObjectName(QStringLiteral("switchAgentCancel"));
    continue_->setObjectName(QStringLiteral("switchAgentContinue"));
    column->addLayout(actions.row);
}

QCoro::Task<SwitchAgentAnswer> showSwitchAgentDialog(QWidget* context)
{
    auto* dialog = new SwitchAgentDialog(context);
    // Starts with both fields false, so an answer that is never filled in counts as a cancel.
    // Shared ownership keeps it valid for both the callback and the coroutine.
    auto answer = std::make_shared<SwitchAgentAnswer>();
    QPointer<SwitchAgentDialog> shown(dialog);
    // Named before the await: GCC 12 may destroy a temporary of the awaited
    // expression twice.
    std::function<void()> onClosed = [shown, answer] {
        // The QPointer turns null once the dialog is destroyed; the default answer then stands
        // instead of a read from a dead object.
        if (shown)
            *answer = shown->answer();
    };
    co_await showModalDialog(dialog, context, std::move(onClosed));
    co_return SwitchAgentAnswer(*answer);
}

} // namespace mofan
