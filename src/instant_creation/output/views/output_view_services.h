#pragma once
// What the page that shows AI output hands its output views: the actions'
// collaborators (new article, export target, the creation history to
// reload), the points balance to refresh when a picture poll ends, the
// wait for the image cache, the clock that paces polls and live typing, and
// the long text's height listener.
#include "instant_creation/actions/views/output_action_host.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace mofan {

class AppCacheManager;
class Clock;
class PointsBloc;

struct OutputViewServices {
    OutputActionServices actions;
    // Refreshed when a creation's pictures stop being polled; may be none.
    std::shared_ptr<PointsBloc> points;
    // The image cache for the pictures; empty: awaitImageCacheReady.
    std::function<QCoro::Task<std::shared_ptr<AppCacheManager>>()> imageCacheReady;
    // Empty: the app's clock.
    std::shared_ptr<Clock> clock;
    // Hears the settled height of a long-text output.
    std::function<void(int)> longTextHeightListener;
};

} // namespace mofan
