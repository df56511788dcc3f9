#pragma once
// What the topic assistant shows before a recommendation: what topics will
// be based on (the creation choices and extra requirements, or a note that
// there are none), the pill that asks for topics with its speed chip, and
// what a request costs. Its speed starts as the assistant's shared speed
// mode when the view is made; later changes elsewhere do not reach it.
#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class CreationInputController;
class GeneralText;
class RecommendationBasisView;
class TopicRequestPill;

class TopicRecommendationConfigView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kBasedOn = QStringLiteral("基于以下内容推荐");
    static inline const QString kNoBasis = QStringLiteral("无可用创作信息，将使用默认配置");
    static inline const QString kRecommend = QStringLiteral("智能推荐话题");
    static inline const QString kCost = QStringLiteral("每次消耗 1 积分");

    TopicRecommendationConfigView(std::shared_ptr<CreationInputController> controller,
                                  std::function<void(bool deep)> onRecommend, QWidget* parent = nullptr);

    // The choices or requirements changed.
    void refresh();

    bool isDeep() const;
    TopicRequestPill* recommendButton() const { return pill_; }
    // Shown only while there is something to base topics on.
    RecommendationBasisView* basisView() const { return basis_; }
    GeneralText* noBasisNote() const { return noBasis_; }

private:
    std::shared_ptr<CreationInputController> controller_;
    RecommendationBasisView* basis_ = nullptr;
    GeneralText* noBasis_ = nullptr;
    TopicRequestPill* pill_ = nullptr;
    GeneralText* cost_ = nullptr;
};

} // namespace mofan
