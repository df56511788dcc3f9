#pragma once
// The topic assistant while topics are asked for and arrive. Before anything
// came (no topics, no reasoning) only a spinner with "正在生成话题推荐...";
// then a scrolling column of what topics are based on, the reasoning so far
// (unfolded at first, each new piece handed to the same panel) and the topics
// so far, and while the
// reply still streams a footer "正在生成更多话题...". A tap on a topic chooses
// it.
#include "instant_creation/topics/models/topic_recommendation_state.h"

#include <QWidget>

#include <functional>
#include <memory>

class QStackedLayout;

namespace mofan {

class CreationInputController;
class RecommendationBasisSection;
class RecommendedTopicsSection;
class ThinkingPanel;

class TopicRecommendationProgressView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kWaiting = QStringLiteral("正在生成话题推荐...");
    static inline const QString kMoreComing = QStringLiteral("正在生成更多话题...");
    static constexpr int kThinkingGap = 16;
    static constexpr int kTopicsGap = 20;

    TopicRecommendationProgressView(std::shared_ptr<CreationInputController> controller,
                                    std::function<void(const RecommendedTopic&)> onChoose, QWidget* parent = nullptr);

    void setProgress(const QList<RecommendedTopic>& topics, const Nullable<QString>& thinkingText, bool isStreaming);
    // The choices or requirements changed.
    void refreshBasis();

    // Only the spinner and its text are shown.
    bool isWaiting() const;
    RecommendationBasisSection* basisSection() const { return basis_; }
    // Null while there is no reasoning.
    ThinkingPanel* thinkingPanel() const { return thinking_; }
    RecommendedTopicsSection* topicsSection() const { return topics_; }
    QWidget* footer() const { return footer_; }

private:
    void placeGaps();

    std::shared_ptr<CreationInputController> controller_;
    QStackedLayout* pages_ = nullptr;
    QWidget* waiting_ = nullptr;
    QWidget* progress_ = nullptr;
    QWidget* content_ = nullptr;
    RecommendationBasisSection* basis_ = nullptr;
    QWidget* thinkingGap_ = nullptr;
    ThinkingPanel* thinking_ = nullptr;
    QWidget* topicsGap_ = nullptr;
    RecommendedTopicsSection* topics_ = nullptr;
    QWidget* footer_ = nullptr;
    bool hasTopics_ = false;
};

} // namespace mofan
