/*
 * Builds the capped label and the radio-style row that publish forms share. The row has two click
 * sources, the row itself and its mark, and both only report to the owner through onChoose_.
 * Neither changes the chosen state, which moves solely when the owner calls setChosen.
 */
#include "publishing/forms/publish_field_parts.h"

#include "kit/forms/choice_indicator.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

namespace mofan {

namespace {
constexpr double kPublishFieldLabelFontSize = typeStep::kSubtitle;
constexpr int kPublishFieldLabelMaxLines = 2;
constexpr double kPublishChoiceFontSize = typeStep::kBody;
constexpr int kPublishChoiceMaxLines = 2;
constexpr int kPublishChoiceMarkGap = spaceStep::kXsSm;
constexpr int kPublishChoiceTrailingGap = spaceStep::kMd;
} // namespace

GeneralText* publishFieldLabel(const QString& text, int maxWidth, QWidget* parent)
{
    auto* label = new GeneralText({.text = text,
                                   .fontSize = kPublishFieldLabelFontSize,
                                   .maxLines = kPublishFieldLabelMaxLines,
                                   .overflow = GeneralText::Overflow::ellipsis},
                                  parent);
    label->setObjectName(QStringLiteral("publishFieldLabel"));
    label->setMaximumWidth(maxWidth);
    return label;
}

PublishChoiceRow::PublishChoiceRow(const QString& text, std::function<void()> onChoose, QWidget* parent)
    : QAbstractButton(parent), onChoose_(std::move(onChoose))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus); // the mark takes the keyboard
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, kPublishChoiceTrailingGap, 0);
    row->setSpacing(kPublishChoiceMarkGap);
    mark_ = new ChoiceIndicator(ChoiceIndicator::Kind::radio);
    // Keeps Qt from unchecking marks on its own; the checked state should follow setChosen alone.
    mark_->setAutoExclusive(false);
    row->addWidget(mark_, 0, Qt::AlignVCenter);
    label_ = new GeneralText({.text = text, .fontSize = kPublishChoiceFontSize, .maxLines = kPublishChoiceMaxLines});
    // Lets a tap on the text fall through to the row, which handles it as its own click.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    // Qt has already toggled the mark when this runs. On an unchosen row, setChosen(false) undoes
    // the check and onChoose_ then asks the owner, who confirms with setChosen(true).
    connect(mark_, &QAbstractButton::clicked, this, [this] {
        // The mark shows what the owner sets, not its own toggle.
        setChosen(chosen_);
        if (!chosen_ && onChoose_)
            onChoose_();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onChoose_)
            onChoose_();
    });
}

void PublishChoiceRow::setChosen(bool chosen)
{
    chosen_ = chosen;
    // Setting the state from outside must not look like a user's toggle to anyone listening to the
    // mark.
    const QSignalBlocker quiet(mark_);
    mark_->setChecked(chosen);
}

void PublishChoiceRow::paintEvent(QPaintEvent*)
{
    // Nothing of its own: the mark and the text draw themselves.
}

} // namespace mofan
