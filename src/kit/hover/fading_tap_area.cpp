/*
 * Hover changes run one ClockAnimation forward or back; its value is the hover amount and its
 * ticks cause the repaints.
 */
#include "kit/hover/fading_tap_area.h"

#include "kit/animation/clock_animation.h"

namespace mofan {

FadingTapArea::FadingTapArea(std::function<void()> onTap, QWidget* parent, qint64 fadeMs)
    : TapArea(std::move(onTap), parent), fade_(std::make_unique<ClockAnimation>(fadeMs))
{
    fade_->setOnTick([this] { update(); });
}

// Defined here because unique_ptr needs the complete ClockAnimation to delete it, and the header
// only declares it.
FadingTapArea::~FadingTapArea() = default;

double FadingTapArea::hoverAmount() const
{
    return fade_->value();
}

void FadingTapArea::hoverChanged(bool hovered)
{
    if (hovered)
        fade_->forward();
    else
        fade_->reverse();
    update();
}

} // namespace mofan
