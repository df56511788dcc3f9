#pragma once
// The top bar of the open topic assistant, above the creation input card: an
// icon and a title that say how far the recommendation has come
// ("创作话题助手", "加载推荐话题...", "正在生成推荐话题...", "推荐话题"), a
// 16 px spinner while topics are asked for or stream in, and a close button.
// It follows the shared creation input and draws its top corners rounded.
#include "instant_creation/topics/models/topic_recommendation_state.h"

#include "records/broadcast.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class CreationInputController;
class GeneralText;
class LoadingSpinner;
class SvgIcon;
class TapArea;

class TopicAssistantHeader : public QWidget {
    Q_OBJECT
public:
    static inline const QString kInitialTitle = QStringLiteral("创作话题助手");
    static inline const QString kLoadingTitle = QStringLiteral("加载推荐话题...");
    static inline const QString kStreamingTitle = QStringLiteral("正在生成推荐话题...");
    static inline const QString kDoneTitle = QStringLiteral("推荐话题");
    static constexpr double kRadius = 22;
    static constexpr int kSpinnerSize = 16;

    static QString titleFor(TopicRecommendationStatus status);

    TopicAssistantHeader(std::shared_ptr<CreationInputController> controller, std::function<void()> onClose,
                         QWidget* parent = nullptr);

    QString title() const;
    bool showsSpinner() const;
    TapArea* closeButton() const { return close_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    std::shared_ptr<CreationInputController> controller_;
    Subscription subscription_;
    SvgIcon* initialIcon_ = nullptr;
    SvgIcon* workingIcon_ = nullptr;
    SvgIcon* doneIcon_ = nullptr;
    GeneralText* title_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
    TapArea* close_ = nullptr;
};

} // namespace mofan
