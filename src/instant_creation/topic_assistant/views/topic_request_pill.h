#pragma once
// The button that asks for topics: a rounded pill holding the speed chip, a
// thin divider and its label ("智能推荐话题", "重新生成话题"). A tap on the
// chip only flips the speed and tells onSpeedChanged; a tap anywhere else on
// the pill asks with the chip's speed. Under the pointer the pill gets a shadow that fades in over
// 200 ms.
#include "kit/hover/fading_tap_area.h"

#include <functional>

namespace mofan {

class GeneralText;
class TopicSpeedChip;

class TopicRequestPill : public FadingTapArea {
    Q_OBJECT
public:
    // `compact`: the smaller pill of the result view's footer.
    TopicRequestPill(const QString& label, bool deep, bool compact, std::function<void(bool deep)> onRequest,
                     std::function<void(bool deep)> onSpeedChanged = {}, QWidget* parent = nullptr);

    TopicSpeedChip* speedChip() const { return chip_; }
    bool isDeep() const;
    QString label() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TopicSpeedChip* chip_ = nullptr;
    GeneralText* label_ = nullptr;
};

} // namespace mofan
