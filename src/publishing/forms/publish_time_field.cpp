/*
 * Lets the user choose between publishing at once and publishing at a picked time. The field holds
 * the choice and, while "later" is chosen, owns a delay input whose button runs the date and time
 * dialogs one after the other as a coroutine. Both parts report through the same callback: the
 * field for "now", the input for a completed pick. Since the widgets can be destroyed while a
 * dialog is open, the coroutine checks that its input still exists after each wait.
 */
#include "publishing/forms/publish_time_field.h"

#include "core/clock/clock.h"
#include "core/format/format_date_time_text.h"
#include "core/state/run_detached.h"
#include "kit/dialogs/date_picker_dialog.h"
#include "kit/dialogs/time_picker_dialog.h"
#include "kit/i18n/localization.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "publishing/forms/publish_field_parts.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {
constexpr int kPublishTimeLabelGap = spaceStep::kSm;
constexpr int kPublishTimeInputGap = spaceStep::kXs;
constexpr int kPublishTimePickSize = 28;
constexpr int kPublishTimePickIconSize = 18;
constexpr double kPublishTimeLabelFontSize = typeStep::kSubtitle;
const QString kPublishTimeCalendarIcon = QStringLiteral("assets/icons/24x/calendar.svg");
const char* const kPublishTimeLabelKey = "platform.publish.general.publishTime";
const char* const kPublishTimeNowKey = "platform.publish.general.publishTimeNow";
const char* const kPublishTimeLaterKey = "platform.publish.general.publishTimeLater";
const char* const kPublishTimeHintKey = "platform.publish.general.publishTimeLaterHint";
} // namespace

// ---- PublishDelayTimeInput ----

PublishDelayTimeInput::PublishDelayTimeInput(PublishTimeChanged onChanged, std::optional<QString> initialDelayAt,
                                             QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged))
{
    setObjectName(QStringLiteral("publishDelayTimeInput"));
    // A stored time that does not read as one shows as no time.
    controller_ = new TextController(initialDelayAt ? formatDateTimeText(*initialDelayAt) : QString(), this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kPublishTimeInputGap);
    // Read-only: only a picked time is the post's time, so the text never
    // shows one that was not saved.
    input_ = new AppTextField({.hint = i18n(kPublishTimeHintKey), .controller = controller_, .readOnly = true});
    row->addWidget(input_, 1, Qt::AlignVCenter);
    QPointer<PublishDelayTimeInput> self(this);
    pick_ = new TooltipIconButton(
        {.width = kPublishTimePickSize,
         .icon = new SvgIcon(kPublishTimeCalendarIcon, QSize(kPublishTimePickIconSize, kPublishTimePickIconSize)),
         .onPressed =
             [self] {
                 // The press handler cannot await, so the coroutine is started detached and looks
                 // after its own lifetime.
                 if (self)
                     runDetached(self->pickTime());
             }});
    pick_->setObjectName(QStringLiteral("publishDelayTimePick"));
    row->addWidget(pick_, 0, Qt::AlignVCenter);
}

QString PublishDelayTimeInput::text() const
{
    return controller_->text();
}

// Cancelling either dialog ends the coroutine before the text or the form has changed, so a date
// without a time is never reported.
QCoro::Task<> PublishDelayTimeInput::pickTime()
{
    QPointer<PublishDelayTimeInput> self(this);
    const QDateTime now = Clock::instance().now();
    const QDate first = firstDay();
    const QDate last = lastDay();
    // The dialog's starting day must lie within its range: a clock at 2031-05-03 starts at
    // 2030-01-01, and one at 2023-12-31 starts at 2024-01-01.
    const QDate today = std::clamp(now.date(), first, last);
    const QTime timeOfDay(now.time().hour(), now.time().minute());
    const std::optional<QDate> day = co_await showDatePickerDialog(this, first, last, today);
    // The input may be gone after the wait, so self is tested before any member is touched again;
    // the same holds after the time dialog.
    if (!self || !day)
        co_return;
    const std::optional<QTime> time = co_await showTimePickerDialog(this, timeOfDay);
    if (!self || !time)
        co_return;
    // Seconds are set to 0: 2025-03-04 with 9:05 becomes "2025-03-04 09:05:00". An invalid date
    // and time formats as an empty text, which is dropped below.
    const QString text = QDateTime(*day, QTime(time->hour(), time->minute(), 0)).toString(QString::fromLatin1(kFormat));
    if (text.isEmpty())
        co_return;
    controller_->setText(text);
    if (onChanged_) {
        // The callback may lead to this input being deleted, so a local copy is called, and no
        // member is used after it.
        const PublishTimeChanged report = onChanged_;
        report(false, text);
    }
}

// ---- PublishTimeField ----

PublishTimeField::PublishTimeField(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), option_(params_.option)
{
    setObjectName(QStringLiteral("publishTimeField"));
    setFixedSize(params_.width, params_.height);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kPublishTimeLabelGap);
    label_ = new GeneralText({.fontSize = kPublishTimeLabelFontSize,
                              .maxLines = 1,
                              .overflow = GeneralText::Overflow::ellipsis});
    label_->setObjectName(QStringLiteral("publishFieldLabel"));
    label_->setFixedWidth(params_.labelWidth);
    column->addWidget(label_, 0, Qt::AlignLeft);

    auto* rowBox = new QWidget;
    row_ = new QHBoxLayout(rowBox);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    now_ = new PublishChoiceRow(QString(), [this] { chooseNow(); });
    later_ = new PublishChoiceRow(QString(), [this] { chooseLater(); });
    row_->addWidget(now_, 0, Qt::AlignVCenter);
    row_->addWidget(later_, 0, Qt::AlignVCenter);
    // Keeps the two choices together while no delay input fills the row.
    row_->addStretch(1);
    column->addWidget(rowBox);
    column->addStretch(1);
    // The rows were made with empty texts and no mark. Both calls need the label, the two rows and
    // the row layout to exist, so they stay at the end.
    applyTexts();
    showOption();
}

void PublishTimeField::setDelayAt(std::optional<QString> delayAt)
{
    // An input already on screen keeps its text. The field does not store a picked time itself, so
    // the form has to pass it back here for a later switch from "now" to "later" to start with it.
    params_.delayAt = std::move(delayAt);
}

void PublishTimeField::chooseNow()
{
    option_ = GeneralPublishTimeIIOptions::immediately;
    // The rows change before the report, so the form already finds the new option and no delay
    // input when it is called.
    showOption();
    if (params_.onChanged) {
        const PublishTimeChanged report = params_.onChanged;
        report(true, std::nullopt);
    }
}

void PublishTimeField::chooseLater()
{
    option_ = GeneralPublishTimeIIOptions::delay;
    showOption();
}

// Brings the rows and the delay input in line with option_. Going to "now" discards the input;
// going to "later" creates a new one from the current params_.delayAt.
void PublishTimeField::showOption()
{
    const bool later = option_ == GeneralPublishTimeIIOptions::delay;
    now_->setChosen(!later);
    later_->setChosen(later);
    if (later && delayInput_)
        return; // tapping "later" again keeps the input and its text
    if (delayInput_) {
        delayInput_->hide();
        // The layout item goes at once because deleteLater() only acts later, and the index
        // arithmetic below counts the items still in the row.
        row_->removeWidget(delayInput_);
        delayInput_->deleteLater(); // its picker may still be awaiting
        delayInput_ = nullptr;
    }
    if (later) {
        delayInput_ = new PublishDelayTimeInput(params_.onChanged, params_.delayAt);
        // The trailing stretch stays last: with now, later and stretch the count is 3, so the
        // input goes in at index 2 and the stretch moves to 3.
        row_->insertWidget(row_->count() - 1, delayInput_, 1, Qt::AlignVCenter);
    }
    // The stretch gives up its share while the input is there, leaving the input all the spare
    // width, and takes it back when the input is gone.
    row_->setStretch(row_->count() - 1, delayInput_ ? 0 : 1);
}

void PublishTimeField::applyTexts()
{
    label_->setText(i18n(kPublishTimeLabelKey));
    now_->label()->setText(i18n(kPublishTimeNowKey));
    later_->label()->setText(i18n(kPublishTimeLaterKey));
}

void PublishTimeField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        applyTexts();
}

} // namespace mofan
