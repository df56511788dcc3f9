/*
 * Buffers states until the single listener arrives, replays them in order, then passes later ones
 * straight through. The receiver's active flag links stream and subscription: cancelling clears
 * it, and it is checked before each callback. The end is delivered once, either from close() or,
 * when closed earlier, from listen() after the replay.
 */
#include "instant_creation/topics/services/topic_recommendation_stream.h"

namespace mofan {

Subscription TopicRecommendationStream::listen(Listener listener)
{
    if (listened_)
        return {};
    // Set before the replay, so a state added from inside a callback goes to deliver() and not
    // into kept_.
    listened_ = true;
    auto receiver = std::make_shared<Receiver>(Receiver{std::move(listener), true});
    receiver_ = receiver;
    std::vector<TopicRecommendationState> kept = std::move(kept_);
    kept_.clear();
    for (const TopicRecommendationState& state : kept) {
        if (!receiver->active)
            return {};
        if (receiver->listener.onState)
            receiver->listener.onState(state);
    }
    if (closed_)
        deliverEnd();
    if (!receiver->active || endDelivered_)
        return {};
    std::weak_ptr<Receiver> weak = receiver;
    return Subscription([weak] {
        // The listener's functions stay alive: the cancel may come from
        // inside one of them.
        if (auto held = weak.lock())
            held->active = false;
    });
}

void TopicRecommendationStream::add(const TopicRecommendationState& state)
{
    if (closed_)
        return;
    if (!listened_) {
        kept_.push_back(state);
        return;
    }
    deliver(state);
}

void TopicRecommendationStream::close()
{
    if (closed_)
        return;
    closed_ = true;
    if (listened_)
        deliverEnd();
}

void TopicRecommendationStream::deliver(const TopicRecommendationState& state)
{
    const std::shared_ptr<Receiver> receiver = receiver_; // a listener may drop the stream
    if (receiver && receiver->active && receiver->listener.onState)
        receiver->listener.onState(state);
}

void TopicRecommendationStream::deliverEnd()
{
    if (endDelivered_)
        return;
    endDelivered_ = true;
    const std::shared_ptr<Receiver> receiver = receiver_;
    if (receiver && receiver->active && receiver->listener.onDone) {
        // Cleared first, so nothing more is delivered once onDone runs; the local pointer keeps
        // the function alive meanwhile.
        receiver->active = false;
        receiver->listener.onDone();
    }
}

} // namespace mofan
