#pragma once
// The two sections the progress and result views share: what the topics
// are based on ("推荐依据" over the basis chips, where the extra
// requirements can still be edited for the next request; hidden while there
// is nothing to show) and the topics ("推荐话题" over their cards, wrapping,
// 12 px apart both ways). Both are updated in place, so a requirement being
// typed survives new topics.
#include "instant_creation/topics/models/topic_recommendation_state.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class CreationInputController;
class RecommendationBasisView;
class RecommendedTopicCard;
class WrapLayout;

class RecommendationBasisSection : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("推荐依据");

    explicit RecommendationBasisSection(std::shared_ptr<CreationInputController> controller,
                                        QWidget* parent = nullptr);

    // Reads the choices and requirements again; shows the section only
    // when there are any.
    void refresh();
    bool applies() const { return applies_; }
    RecommendationBasisView* basisView() const { return basis_; }

private:
    std::shared_ptr<CreationInputController> controller_;
    RecommendationBasisView* basis_ = nullptr;
    bool applies_ = false;
};

class RecommendedTopicsSection : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("推荐话题");
    static constexpr int kCardSpacing = 12;

    explicit RecommendedTopicsSection(std::function<void(const RecommendedTopic&)> onChoose,
                                      QWidget* parent = nullptr);

    // The cards of these topics, in order (made anew only when they differ).
    void setTopics(const QList<RecommendedTopic>& topics);
    const QList<RecommendedTopic>& topics() const { return topics_; }
    QList<RecommendedTopicCard*> cards() const;

private:
    std::function<void(const RecommendedTopic&)> onChoose_;
    QList<RecommendedTopic> topics_;
    QWidget* cardsBox_ = nullptr;
    WrapLayout* cardsLayout_ = nullptr;
};

} // namespace mofan
