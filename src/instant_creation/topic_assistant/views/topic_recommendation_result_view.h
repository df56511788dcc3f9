#pragma once
// The recommended topics of a finished request: what they are based on, the
// model's reasoning (folded until the user opens it) and the topic cards in a
// scrolling column, over a footer with "重新生成话题" (asks again, with the
// view's own speed, after dropping the cached answer) and "清除" (drops it
// and goes back to the configuration). Each view reloads the points balance
// once when it first shows, since the request has cost points.
#include "instant_creation/topics/models/topic_recommendation_state.h"

#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace mofan {

class CreationInputController;
class FadingTapArea;
class RecommendationBasisSection;
class RecommendedTopicsSection;
class ThinkingPanel;
class TopicRequestPill;

class TopicRecommendationResultView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kRegenerate = QStringLiteral("重新生成话题");
    static inline const QString kClear = QStringLiteral("清除");
    static inline const QString kPointsRefreshed = QStringLiteral("刷新用户积分成功");
    static inline const QString kPointsRefreshFailed = QStringLiteral("刷新用户积分失败: ");
    static constexpr int kButtonGap = 12;
    static constexpr int kTopicsGap = 16;

    TopicRecommendationResultView(std::shared_ptr<CreationInputController> controller,
                                  std::function<void(const RecommendedTopic&)> onChoose, QWidget* parent = nullptr);

    void setResult(const QList<RecommendedTopic>& topics, const Nullable<QString>& thinkingText);
    // The choices or requirements changed.
    void refreshBasis();

    RecommendationBasisSection* basisSection() const { return basis_; }
    // Null while there is no reasoning.
    ThinkingPanel* thinkingPanel() const { return thinking_; }
    RecommendedTopicsSection* topicsSection() const { return topics_; }
    TopicRequestPill* regenerateButton() const { return regenerate_; }
    FadingTapArea* clearButton() const { return clear_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshPointsOnStart();
    void placeGap();

    std::shared_ptr<CreationInputController> controller_;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    RecommendationBasisSection* basis_ = nullptr;
    QWidget* thinkingGap_ = nullptr;
    ThinkingPanel* thinking_ = nullptr;
    QWidget* topicsGap_ = nullptr;
    RecommendedTopicsSection* topics_ = nullptr;
    TopicRequestPill* regenerate_ = nullptr;
    FadingTapArea* clear_ = nullptr;
    bool pointsRefreshed_ = false;
};

} // namespace mofan
