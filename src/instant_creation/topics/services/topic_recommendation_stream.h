#pragma once
// The states of one topic request, for one listener. States added before the
// listener comes are kept and handed over as it listens, so nothing is lost
// between the request and the subscription. Cancelling the subscription only
// stops delivery: whoever adds states may go on (and is told nothing).
#include "instant_creation/topics/models/topic_recommendation_state.h"

#include "records/broadcast.h"

#include <functional>
#include <memory>
#include <vector>

namespace mofan {

class TopicRecommendationStream {
public:
    struct Listener {
        std::function<void(const TopicRecommendationState&)> onState;
        // After the last state; not called for a cancelled subscription.
        std::function<void()> onDone;
    };

    // One listener per stream; a second call gets nothing. Kept states are
    // delivered before this returns; the subscription is inactive when the
    // stream had already ended by then.
    [[nodiscard]] Subscription listen(Listener listener);

    // Ignored once the stream is closed.
    void add(const TopicRecommendationState& state);
    // Ends the stream; later calls do nothing.
    void close();
    bool isClosed() const { return closed_; }

private:
    struct Receiver {
        Listener listener;
        bool active = true;
    };

    void deliver(const TopicRecommendationState& state);
    void deliverEnd();

    std::vector<TopicRecommendationState> kept_;
    std::shared_ptr<Receiver> receiver_;
    bool listened_ = false;
    bool closed_ = false;
    bool endDelivered_ = false;
};

} // namespace mofan
