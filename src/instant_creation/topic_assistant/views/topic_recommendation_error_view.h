#pragma once
// A failed topic request: a round error badge, "获取推荐话题失败", the error's
// message exactly as it came in a bordered box, a hint and "返回", which goes
// back to the configuration.
#include "instant_creation/topics/models/topic_recommendation_state.h"

#include <QWidget>

#include <functional>

namespace mofan {

class FadingTapArea;
class GeneralText;

class TopicRecommendationErrorView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("获取推荐话题失败");
    static inline const QString kHint = QStringLiteral("请尝试返回或重新配置参数");
    static inline const QString kBack = QStringLiteral("返回");

    TopicRecommendationErrorView(const TopicRecommendationError& error, std::function<void()> onBack,
                                 QWidget* parent = nullptr);

    void setError(const TopicRecommendationError& error);
    GeneralText* messageText() const { return message_; }
    FadingTapArea* backButton() const { return back_; }

private:
    GeneralText* message_ = nullptr;
    FadingTapArea* back_ = nullptr;
};

} // namespace mofan
