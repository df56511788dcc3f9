/*
 * Plays one opacity fade on a widget: the constructor hides the target behind an effect at 0,
 * start() begins the animation at once or after a delay, and run() drops the effect at the end.
 */
#include "agents_market/views/market_fade_in.h"

#include "core/clock/clock.h"
#include "kit/animation/clock_animation.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace mofan {

MarketFadeIn::MarketFadeIn(QWidget* target, qint64 durationMs)
    : QObject(target), target_(target), animation_(std::make_unique<ClockAnimation>(durationMs))
{
    effect_ = new QGraphicsOpacityEffect(target);
    effect_->setOpacity(0);
    target->setGraphicsEffect(effect_);
    animation_->setOnTick([this, curve = ClockAnimation::easeIn()] {
        if (effect_)
            effect_->setOpacity(curve.valueForProgress(animation_->value()));
    });
}

MarketFadeIn::~MarketFadeIn() = default;

void MarketFadeIn::start(qint64 delayMs)
{
    // A call during the delay, during the fade or after it changes nothing.
    if (done_ || animation_->isAnimating() || delay_.isActive())
        return;
    if (delayMs <= 0) {
        run();
        return;
    }
    delay_ = Clock::instance().singleShot(delayMs, [this] { run(); });
}

void MarketFadeIn::run()
{
    animation_->forward([this] {
        done_ = true;
        // Deletes the effect too.
        target_->setGraphicsEffect(nullptr);
        // The tick and opacity() test this raw pointer, so it must not outlast the deleted effect.
        effect_ = nullptr;
    });
}

double MarketFadeIn::opacity() const
{
    if (done_)
        return 1;
    return effect_ ? effect_->opacity() : 0;
}

} // namespace mofan
