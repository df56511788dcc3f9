/*
 * Places a content field above an area for suggestions and shows the field's current topic or
 * person candidates there. Each change of candidates discards the old list and builds a new one,
 * and a tapped entry goes back to the field as a word to insert. The two kinds differ in the keys
 * that say which parts of an entry to show.
 */
#include "publishers/described_content.h"

#include "publishing/forms/publish_suggestion_list.h"
#include "records/json_read.h"

#include <QVBoxLayout>

namespace mofan {

DescribedContent::DescribedContent(PublishContentField* field, SuggestionKeys topicKeys, SuggestionKeys personKeys,
                                   QWidget* parent)
    : QWidget(parent), field_(field), topicKeys_(std::move(topicKeys)), personKeys_(std::move(personKeys))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    field_->setParent(this);
    column->addWidget(field_, 0, Qt::AlignLeft);
    // The list opens right under this area, as wide as the field.
    area_ = new QWidget(this);
    area_->setObjectName(QStringLiteral("suggestionArea"));
    area_->setFixedSize(field_->width(), 0);
    areaLayout_ = new QVBoxLayout(area_);
    areaLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(area_, 0, Qt::AlignLeft);
    setFixedWidth(field_->width());
    connect(field_, &PublishContentField::candidatesChanged, this, &DescribedContent::showCandidates);
}

void DescribedContent::showCandidates()
{
    using Kind = PublishContentField::SuggestionKind;
    // Topics take precedence: persons are listed only when there are no topic candidates.
    const bool topics = !field_->topicCandidates().isEmpty();
    const QList<Json>& items = topics ? field_->topicCandidates() : field_->personCandidates();
    if (list_) {
        // It may be the list whose entry is being chosen right now.
        list_->hide();
        // Deletion waits for the event loop, so a tap handler still running inside the list can
        // finish.
        list_->deleteLater();
        list_ = nullptr;
    }
    if (items.isEmpty())
        return;
    listKind_ = topics ? Kind::topic : Kind::person;
    const SuggestionKeys& keys = topics ? topicKeys_ : personKeys_;
    // The guarded pointer turns null once this widget is destroyed, so a late tap does nothing.
    // The kind is copied so the tap uses the one this list was built for, even after listKind_
    // changes.
    const QPointer<DescribedContent> self(this);
    const Kind kind = listKind_;
    list_ = new PublishSuggestionList({.items = items,
                                       .onTap =
                                           [self, kind](const Json& item) {
                                               if (self)
                                                   self->choose(kind, item);
                                           },
                                       .labelKey = keys.labelKey,
                                       .avatarKey = keys.avatarKey,
                                       .subtitleKey = keys.subtitleKey,
                                       .trailingText = keys.trailingText},
                                      area_);
    list_->setFixedSize(area_->size());
    areaLayout_->addWidget(list_);
    list_->show();
}

void DescribedContent::choose(PublishContentField::SuggestionKind kind, const Json& item)
{
    const SuggestionKeys& keys = kind == PublishContentField::SuggestionKind::topic ? topicKeys_ : personKeys_;
    const QString word = readText(item, keys.labelKey.toStdString());
    // An entry without text under the label key inserts nothing.
    if (word.isEmpty())
        return;
    field_->insertSuggestion(kind, word);
}

} // namespace mofan
