/*
 * Stacks a heading badge over its content for two blocks and updates that content in place. The
 * basis block pulls its data: refresh() reads the shared controller, passes the labels to the chip
 * view and decides whether the block shows at all. Nothing here subscribes to the controller, so
 * the owner has to call refresh() after a change. The topics block is handed a list instead and
 * replaces its cards only when that list differs from the one it holds.
 */
#include "instant_creation/topic_assistant/views/recommendation_sections.h"

#include "instant_creation/topic_assistant/views/recommendation_basis_view.h"
#include "instant_creation/topic_assistant/views/recommended_topic_card.h"
#include "instant_creation/topic_assistant/views/topic_assistant_badge.h"

#include "instant_creation/topics/state/creation_input_controller.h"

#include "kit/icons/material_icon.h"
#include "kit/layout/wrap_layout.h"
#include "kit/theme/spacing_steps.h"

#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kSectionBadgeGap = spaceStep::kMd;

} // namespace

RecommendationBasisSection::RecommendationBasisSection(std::shared_ptr<CreationInputController> controller,
                                                       QWidget* parent)
    : QWidget(parent), controller_(std::move(controller))
{
    setObjectName(QStringLiteral("recommendationBasisSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSectionBadgeGap);
    column->addWidget(topicAssistantBadge(kTitle, material::kInfo), 0, Qt::AlignLeft);
    basis_ = new RecommendationBasisView(topicBasisLabels(*controller_), controller_, this);
    column->addWidget(basis_);
    refresh();
}

void RecommendationBasisSection::refresh()
{
    // Labels are passed on even when unchanged, because setLabels() also makes the view read the
    // requirements again. One extra requirement without any label is enough to show the section.
    // applies_ is kept as its own flag since isVisible() is also false while a parent is hidden.
    const QStringList labels = topicBasisLabels(*controller_);
    applies_ = !labels.isEmpty() || !controller_->extraRequirements().isEmpty();
    basis_->setLabels(labels);
    setVisible(applies_);
}

RecommendedTopicsSection::RecommendedTopicsSection(std::function<void(const RecommendedTopic&)> onChoose,
                                                   QWidget* parent)
    : QWidget(parent), onChoose_(std::move(onChoose))
{
    setObjectName(QStringLiteral("recommendedTopicsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSectionBadgeGap);
    column->addWidget(topicAssistantBadge(kTitle, material::kLightbulbOutline), 0, Qt::AlignLeft);
    cardsBox_ = new QWidget(this);
    cardsLayout_ = new WrapLayout(kCardSpacing, kCardSpacing, cardsBox_);
    cardsLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(cardsBox_);
}

void RecommendedTopicsSection::setTopics(const QList<RecommendedTopic>& topics)
{
    // The count check makes sure the layout really holds one card per topic before the rebuild is
    // skipped.
    if (topics == topics_ && cardsLayout_->count() == topics.size())
        return;
    topics_ = topics;
    // takeAt() gives up the item but not its widget, so both are disposed of here. The card is
    // hidden at once and deleted later, as this may run from within that card's own tap handler.
    while (QLayoutItem* item = cardsLayout_->takeAt(0)) {
        if (QWidget* card = item->widget()) {
            card->hide();
            card->deleteLater();
        }
        delete item;
    }
    for (const RecommendedTopic& topic : topics_) {
        // Each card gets its own copy of the callback, which stays usable for the next list.
        auto* card = new RecommendedTopicCard(topic, onChoose_, cardsBox_);
        cardsLayout_->addWidget(card);
    }
    cardsBox_->updateGeometry();
}

QList<RecommendedTopicCard*> RecommendedTopicsSection::cards() const
{
    // Read from the layout, so replaced cards still awaiting deletion are not included.
    QList<RecommendedTopicCard*> cards;
    for (int i = 0; i < cardsLayout_->count(); ++i) {
        if (auto* card = qobject_cast<RecommendedTopicCard*>(cardsLayout_->itemAt(i)->widget()))
            cards.append(card);
    }
    return cards;
}

} // namespace mofan
