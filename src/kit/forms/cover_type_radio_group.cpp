/*
 * Builds one tappable radio button with a label per option and shows which one matches the current
 * value. A click only reports the option's value through onChanged; the selection moves when
 * setValue is called. options_ and choices_ run in parallel, so both must keep the same length and
 * order.
 */
#include "kit/forms/cover_type_radio_group.h"

#include "kit/forms/choice_indicator.h"
#include "kit/forms/tappable_choice.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>

namespace mofan {

namespace {
constexpr double kCoverTypeRadioGroupLabelFontSize = typeStep::kSubtitle;
constexpr int kCoverTypeRadioGroupOptionGap = spaceStep::kSmMd;
} // namespace

CoverTypeRadioGroup::CoverTypeRadioGroup(QList<CoverTypeOption> options, CoverType value,
                                         std::function<void(CoverType)> onChanged, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), value_(value)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const CoverTypeOption& option : options_) {
        auto* label = new GeneralText({.text = option.label, .fontSize = kCoverTypeRadioGroupLabelFontSize, .maxLines = 1});
        // Captured by copy: the callback outlives the constructor's parameter and the loop's
        // reference.
        auto* choice = new TappableChoice(new ChoiceIndicator(ChoiceIndicator::Kind::radio), label, kCoverTypeRadioGroupOptionGap, [onChanged, option] {
            if (onChanged)
                onChanged(option.value);
        });
        row->addWidget(choice);
        choices_.append(choice);
    }
    // Runs after the loop, since it can only mark choices that already exist.
    setValue(value);
}

void CoverTypeRadioGroup::setValue(CoverType value)
{
    value_ = value;
    // A value that no option has leaves all of them unchecked.
    for (int i = 0; i < choices_.size(); ++i)
        choices_[i]->setShownChecked(options_[i].value == value);
}

} // namespace mofan
