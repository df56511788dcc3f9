/*
 * Builds a card with a title, a time field and a row of two buttons, and wraps it in a coroutine
 * that returns the typed time. Confirming hands the time to the callback and then closes the modal
 * layer, which lets the coroutine go on. The answer travels in a slot shared by callback and
 * coroutine, so nothing is read from the dialog after the wait.
 */
#include "kit/dialogs/time_picker_dialog.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/dialog_rows.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <memory>

namespace mofan {

namespace {
constexpr int kTimePickerPadding = spaceStep::kXl;
constexpr int kTimePickerGap = spaceStep::kLg;
constexpr int kTimePickerWidth = 280;
constexpr int kTimePickerInputHeight = 64;
constexpr int kTimePickerInputFontSize = typeStep::kDisplay;
constexpr double kTimePickerTitleFontSize = typeStep::kBody;
} // namespace

TimePickerDialog::TimePickerDialog(QTime initial, std::function<void(QTime)> onConfirm, QWidget* parent)
    : DialogCard(parent)
{
    setObjectName(QStringLiteral("timePickerDialog"));
    setFixedWidth(kTimePickerWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kTimePickerPadding, kTimePickerPadding, kTimePickerPadding, kTimePickerPadding);
    column->setSpacing(kTimePickerGap);

    title_ = new GeneralText({.text = QStringLiteral("输入时间"), .fontSize = kTimePickerTitleFontSize, .maxLines = 1});
    column->addWidget(title_);

    input_ = new QTimeEdit;
    input_->setObjectName(QStringLiteral("timePickerInput"));
    input_->setDisplayFormat(QString::fromLatin1(kDisplayFormat));
    input_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    input_->setAlignment(Qt::AlignCenter);
    input_->setFixedHeight(kTimePickerInputHeight);
    // Only hours and minutes go in, so 14:05:37 becomes 14:05:00 and the field holds no seconds
    // that its format doesn't show.
    input_->setTime(QTime(initial.hour(), initial.minute()));
    column->addWidget(input_);

    QPointer<TimePickerDialog> self(this);
    DialogActions actions = dialogActions(this, QStringLiteral("确定"), [self, onConfirm = std::move(onConfirm)] {
        // The guarded pointer turns null with the dialog, so a late call does nothing.
        if (!self)
            return;
        self->input_->interpretText(); // a typed but unfinished entry counts
        const QTime typed = self->input_->time();
        if (onConfirm)
            onConfirm(QTime(typed.hour(), typed.minute()));
        // Comes after the callback, so the answer is stored before the waiting coroutine can read
        // it. Should the callback have destroyed the dialog, self is null here and
        // closeModalDialog has nothing to walk up from.
        closeModalDialog(self);
    });
    cancel_ = actions.cancel;
    confirm_ = actions.confirm;
    column->addLayout(actions.row);
    applyTheme();
}

void TimePickerDialog::applyTheme()
{
    const AppTheme& theme = themeOf(this);
    QFont font = input_->font();
    font.setPixelSize(kTimePickerInputFontSize);
    input_->setFont(font);
    QPalette pal = input_->palette();
    pal.setColor(QPalette::Base, theme.colors.input);
    pal.setColor(QPalette::Text, theme.colors.text);
    pal.setColor(QPalette::Highlight, theme.colorScheme().primary);
    pal.setColor(QPalette::HighlightedText, theme.colorScheme().onPrimary);
    input_->setPalette(pal);
}

void TimePickerDialog::changeEvent(QEvent* event)
{
    DialogCard::changeEvent(event);
    // applyTheme changes the palette of the field and not of the dialog, so it doesn't bring this
    // event back and needs no guard flag.
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

QCoro::Task<std::optional<QTime>> showTimePickerDialog(QWidget* context, QTime initial)
{
    // Stays empty unless the user confirms, so closing by Escape or by a click beside the dialog
    // gives none, as does a context without an overlay layer. It is shared because the callback
    // held by the dialog and this coroutine both need it, and either may end first.
    auto confirmed = std::make_shared<std::optional<QTime>>();
    std::function<void(QTime)> onConfirm = [confirmed](QTime time) { *confirmed = time; };
    auto* dialog = new TimePickerDialog(initial, std::move(onConfirm));
    co_await showModalDialog(dialog, context);
    const std::optional<QTime> result = *confirmed;
    co_return result;
}

} // namespace mofan
