/*
 * Rebuilds its row of check boxes from the list the caller hands over and keeps the marks under
 * the caller's control. The constructor lays out the label and an empty row, then goes through
 * setOptions, the one place where choices are made. A click only reports the opposite of the value
 * the box was built with; the mark follows when the caller passes a new list.
 */
#include "kit/forms/publish_checkbox_group_field.h"

#include "kit/forms/choice_indicator.h"
#include "kit/forms/tappable_choice.h"
#include "kit/i18n/localization.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kLabelWidth = 72;
constexpr double kCheckboxGroupFieldLabelFontSize = typeStep::kSubtitle;
constexpr double kOptionFontSize = typeStep::kBody;
constexpr int kCheckboxGroupFieldOptionGap = spaceStep::kSm;
constexpr int kCheckboxGroupFieldLabelGap = spaceStep::kSm;
const char* const kDefaultLabelKey = "platform.publish.general.settings";
} // namespace

PublishCheckboxGroupField::PublishCheckboxGroupField(QList<PublishCheckboxOption> options,
                                                     std::optional<QString> label, QWidget* parent)
    : QWidget(parent), labelText_(std::move(label))
{
    setFixedSize(kWidth, kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kCheckboxGroupFieldLabelGap);
    label_ = new GeneralText({.text = labelText_.value_or(i18n(kDefaultLabelKey)),
                              .fontSize = kCheckboxGroupFieldLabelFontSize,
                              .maxLines = 1,
                              .overflow = GeneralText::Overflow::ellipsis});
    label_->setFixedWidth(kLabelWidth);
    column->addWidget(label_, 0, Qt::AlignLeft);
    auto* rowBox = new QWidget;
    row_ = new QHBoxLayout(rowBox);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    column->addWidget(rowBox, 0, Qt::AlignLeft);
    column->addStretch(1);
    setOptions(std::move(options));
}

void PublishCheckboxGroupField::setOptions(QList<PublishCheckboxOption> options)
{
    options_ = std::move(options);
    // Hidden and taken out of the layout at once, because deleteLater leaves them alive until the
    // event loop runs and they would stand beside the new ones.
    for (TappableChoice* choice : choices_) {
        choice->hide();
        row_->removeWidget(choice);
        choice->deleteLater(); // a click on it may be running
    }
    choices_.clear();
    for (const PublishCheckboxOption& option : options_) {
        auto* label = new GeneralText({.text = option.label, .fontSize = kOptionFontSize, .maxLines = 1});
        // The option is captured by value, so the callback survives the replacement of options_.
        // Unchecked, it reports true, and true again on a second click if no new list came
        // between.
        auto* choice = new TappableChoice(new ChoiceIndicator(ChoiceIndicator::Kind::checkBox), label, kCheckboxGroupFieldOptionGap, [option] {
            if (option.onChanged)
                option.onChanged(!option.checked);
        });
        choice->setShownChecked(option.checked);
        row_->addWidget(choice);
        choices_.append(choice);
    }
}

void PublishCheckboxGroupField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A label given by the caller, even an empty one, is kept as it is.
    if (event->type() == QEvent::LanguageChange && !labelText_)
        label_->setText(i18n(kDefaultLabelKey));
}

} // namespace mofan
