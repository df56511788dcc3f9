#include "kit/forms/tappable_choice.h"

#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QSignalBlocker>

namespace mofan {

namespace {
constexpr int kIndicatorGap = spaceStep::kXsSm; // between the indicator and its label
} // namespace

TappableChoice::TappableChoice(QAbstractButton* indicator, GeneralText* label, int trailingGap,
                               std::function<void()> onPressed, QWidget* parent)
    : QAbstractButton(parent), indicator_(indicator), label_(label)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus); // the indicator takes the keyboard
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, trailingGap, 0);
    row->setSpacing(kIndicatorGap);
    indicator_->setAutoExclusive(false);
    row->addWidget(indicator_, 0, Qt::AlignVCenter);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    connect(indicator_, &QAbstractButton::clicked, this, [this] {
        // The caller decides the new state and sets it.
        setShownChecked(shown_);
        click();
    });
    connect(this, &QAbstractButton::clicked, this, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
}

void TappableChoice::setShownChecked(bool checked)
{
    shown_ = checked;
    const QSignalBlocker quiet(indicator_);
    indicator_->setChecked(checked);
}

bool TappableChoice::isShownChecked() const
{
    return indicator_->isChecked();
}

void TappableChoice::paintEvent(QPaintEvent*)
{
    // Nothing of its own: the indicator and the label draw themselves.
}

} // namespace mofan
