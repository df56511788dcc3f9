/*
 * Builds a fixed-size, labelled strip of choice rows and keeps track of the chosen position. A tap
 * runs choose(), which marks the rows again and passes the position to the subclass's chosenAt(),
 * where the typed field turns it into a value and reports it.
 */
#include "publishing/forms/publish_radio_field.h"

#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

PublishRadioGroup::PublishRadioGroup(int width, int height, const QString& label, int labelWidth,
                                     const QStringList& texts, int chosen, QWidget* parent)
    : QWidget(parent), chosen_(chosen)
{
    setObjectName(QStringLiteral("publishRadioField"));
    setFixedSize(width, height);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    label_ = publishFieldLabel(label, labelWidth);
    column->addWidget(label_, 0, Qt::AlignLeft);

    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < texts.size(); ++i) {
        auto* choice = new PublishChoiceRow(texts[i], [this, i] { choose(i); });
        // A chosen of -1, which indexOf() gives for a value not among the options, leaves every
        // row unmarked until the first tap.
        choice->setChosen(i == chosen_);
        row->addWidget(choice, 0, Qt::AlignVCenter);
        rows_.append(choice);
    }
    row->addStretch(1);
    // One row that scrolls sideways; a bar would not fit the 40 px box.
    scroll_ = plainScrollArea(strip, Qt::Horizontal);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll_, 1);
}

void PublishRadioGroup::choose(int index)
{
    chosen_ = index;
    for (int i = 0; i < rows_.size(); ++i)
        rows_[i]->setChosen(i == chosen_);
    // Comes last so that chosenIndex() and the rows already show the new choice when the form's
    // callback runs.
    chosenAt(index);
}

} // namespace mofan
