#pragma once
// The studio list's way into one-click generation: "AI 一键生成工作室" with a
// "NEW" badge that pulses from half to full opacity every 1.5 s while the card
// is shown, its subtitle, text and "点击开始创建" chip. Hovering lifts it
// (shadow and border, 200 ms); a tap runs the callback.
#include "kit/hover/tap_area.h"

#include <functional>
#include <memory>

namespace mofan {

class ClockAnimation;
class RepeatWhileShown;

class StudioGenerationEntryCard : public TapArea {
    Q_OBJECT
public:
    static constexpr qint64 kPulseMs = 1500;
    static constexpr qint64 kLiftMs = 200;

    explicit StudioGenerationEntryCard(std::function<void()> onTap, QWidget* parent = nullptr);
    ~StudioGenerationEntryCard() override;

    // The badge's opacity now (0.5 to 1).
    double badgeOpacity() const;
    const ClockAnimation& pulse() const { return *pulse_; }
    double lift() const;

protected:
    void hoverChanged(bool hovered) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Badge;
    Badge* badge_ = nullptr;
    std::unique_ptr<ClockAnimation> lift_;
    std::unique_ptr<ClockAnimation> pulse_;
    std::unique_ptr<RepeatWhileShown> pulsing_; // after the pulse: it goes first
};

} // namespace mofan
