#pragma once
// One recommended topic on a card 220 px wide: a small icon in a tinted
// square and the title (at most two lines), and under it, indented, the
// description when there is one (at most two lines); both end in an
// ellipsis when longer. Under the pointer it gets a stronger background, a
// border in the primary colour and a shadow; a tap anywhere chooses it.
#include "instant_creation/topics/models/topic_recommendation_state.h"

#include "kit/hover/tap_area.h"

namespace mofan {

class GeneralText;

class RecommendedTopicCard : public TapArea {
    Q_OBJECT
public:
    static constexpr int kWidth = 220;

    RecommendedTopicCard(RecommendedTopic topic, std::function<void(const RecommendedTopic&)> onTap,
                         QWidget* parent = nullptr);

    const RecommendedTopic& topic() const { return topic_; }
    GeneralText* titleText() const { return title_; }
    // Null for a topic without a description.
    GeneralText* descriptionText() const { return description_; }

    // As high as its wrapped texts at its fixed width.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RecommendedTopic topic_;
    GeneralText* title_ = nullptr;
    GeneralText* description_ = nullptr;
};

} // namespace mofan
