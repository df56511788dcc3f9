#pragma once
// Follows the generated pictures of a run on the server
// ("/api/v1/ai/check-image-status") until none is still to come: one check
// every 3 seconds, at most 20 checks. Checks do not wait for each other; each
// applies its own answer. The owner stops the poller (or drops it) when it no
// longer wants answers: after that no callback is called.
#include "instant_creation/engine/models/image_info.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace mofan {

class Clock;

using ImageInfoMapUpdate = std::function<void(const ImageInfoMap&)>;

class ImageStatusPoller {
public:
    static constexpr qint64 kPollIntervalMs = 3000;
    static constexpr int kMaxPollAttempts = 20;

    explicit ImageStatusPoller(std::shared_ptr<Clock> clock);
    ~ImageStatusPoller();
    ImageStatusPoller(const ImageStatusPoller&) = delete;
    ImageStatusPoller& operator=(const ImageStatusPoller&) = delete;

    // Checks started since the last start.
    int attempts() const;
    bool isRunning() const;

private:
    friend void startImageStatusPolling(ImageStatusPoller&, ImageInfoMap, QString, ImageInfoMapUpdate,
                                        std::function<void()>);
    friend void stopImageStatusPolling(ImageStatusPoller&);
    struct Run;
    // One check of a run; what it learns counts only while the run goes on.
    static QCoro::Task<> check(std::shared_ptr<Run> run);

    std::shared_ptr<Clock> clock_;
    std::shared_ptr<Run> run_;
};

// Stops a running poll, then checks every 3 s (the first after 3 s): each
// answer that changes the map makes it the current map and goes to onUpdate;
// once nothing is still to come, or after 20 checks, the timer stops and
// onDone is called (more than once when slow answers overlap).
void startImageStatusPolling(ImageStatusPoller& poller, ImageInfoMap map, QString creationId,
                             ImageInfoMapUpdate onUpdate, std::function<void()> onDone);
void stopImageStatusPolling(ImageStatusPoller& poller);

// One check of the pictures still to come (pending or processing): false
// without asking when there are none. The answer's entries for pictures of
// the map replace them (a null image_url or error_message keeps what the
// entry had; ids not in the map are ignored), and a changed map goes to
// onUpdate. Gives whether any picture is still to come; a refused or failed
// check prints "Poll image status error: ..." (failures only) and gives true.
QCoro::Task<bool> pollImageStatusOnce(ImageInfoMap map, QString creationId, ImageInfoMapUpdate onUpdate);

// Polls until the poller is done (its first done call) and gives the map as
// it then stands.
QCoro::Task<ImageInfoMap> pollCreationImages(ImageInfoMap map, QString creationId, std::shared_ptr<Clock> clock);

} // namespace mofan
