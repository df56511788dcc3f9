/*
 * Asks the server again and again about unfinished pictures and merges the answers into an image
 * map. A periodic timer starts checks; check runs pollImageStatusOnce on the current map, stores
 * and reports a changed map, and ends the run when nothing is left to wait for. The state of one
 * start lives in a Run that is shared by the poller and its checks in flight, so a late answer can
 * find out that its run was stopped. pollCreationImages wraps all this into one awaitable call.
 */
#include "instant_creation/engine/services/image_status_poller.h"

#include "core/api/token_api_client.h"
#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "records/one_shot.h"
#include "records/json_read.h"

#include <QDebug>

#include <exception>

namespace mofan {

namespace {

constexpr const char* kCheckImageStatusPath = "/api/v1/ai/check-image-status";

QStringList imageIdsStillToCome(const ImageInfoMap& map)
{
    QStringList ids;
    for (const auto& [id, info] : map)
        if (imageStillToCome(info.status))
            ids.append(info.imageId);
    return ids;
}

bool anyImageStillToCome(const ImageInfoMap& map)
{
    for (const auto& entry : map)
        if (imageStillToCome(entry.second.status))
            return true;
    return false;
}

// The map with the answer's status list applied; `changed` tells whether an
// entry differs now.
ImageInfoMap imageMapWithStatusList(const ImageInfoMap& map, const Json& data, bool& changed)
{
    // The list is applied to a copy, so an element that fails to read halfway through leaves the
    // caller's map as it was.
    ImageInfoMap updated = map;
    changed = false;
    const Json& list = requireList(data, "status_list");
    for (const Json& element : list) {
        const QString imageId = requireText(element, "image_id");
        ImageInfo* entry = updated.find(imageId);
        if (!entry)
            continue;
        const ImageStatus status = imageStatusFromText(requireText(element, "status"));
        const Nullable<QString> url = optionalText(element, "image_url");
        const Nullable<QString> error = optionalText(element, "error_message");
        // The prompt is carried over from the entry, since the answer is not asked for one. An
        // entry with url "k1" that gets a null image_url and a new status keeps "k1" and takes the
        // status.
        ImageInfo next{imageId, entry->prompt, url ? url : entry->url, error ? error : entry->errorMessage, status};
        // An answer that repeats what is known does not set `changed`, which keeps
        // pollImageStatusOnce from calling onUpdate for nothing.
        if (next == *entry)
            continue;
        *entry = std::move(next);
        changed = true;
    }
    return updated;
}

Json imageStatusBody(const QStringList& ids, const QString& creationId)
{
    Json body = Json::object();
    body["image_ids"] = jsonTextList(ids);
    body["rag_creation_id"] = jsonText(creationId);
    return body;
}

} // namespace

// The state of one start. A restart makes a new Run instead of resetting this one, so checks left
// from the earlier start still see their own `stopped` flag.
struct ImageStatusPoller::Run {
    ImageInfoMap current;
    QString creationId;
    ImageInfoMapUpdate onUpdate;
    std::function<void()> onDone;
    int attempts = 0;
    bool stopped = false;
    TimerHandle timer;

    // Ends the run from within, on completion or at the limit. It leaves `stopped` false, so a
    // check still in flight may apply its answer and call finish again. The timer is cancelled
    // before onDone, which is free to start something new.
    void finish()
    {
        timer.cancel();
        if (onDone)
            onDone();
    }
};

// Holds the Run by shared_ptr for the whole wait, so the Run outlives a poller that is destroyed
// meanwhile.
QCoro::Task<> ImageStatusPoller::check(std::shared_ptr<Run> run)
{
    const std::weak_ptr<ImageStatusPoller::Run> weak = run;
    const ImageInfoMapUpdate apply = [weak](const ImageInfoMap& map) {
        const auto live = weak.lock();
        // Asked when the answer arrives, not when the check starts, because the run may be stopped
        // during the wait.
        if (!live || live->stopped)
            return;
        live->current = map;
        if (live->onUpdate)
            live->onUpdate(map);
    };
    const ImageInfoMap map = run->current;
    const QString creationId = run->creationId;
    const bool still = co_await pollImageStatusOnce(map, creationId, apply);
    // While pictures are still to come nothing is done here; the next timer tick starts the next
    // check.
    if (run->stopped || still)
        co_return;
    run->finish();
}

ImageStatusPoller::ImageStatusPoller(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {}

ImageStatusPoller::~ImageStatusPoller()
{
    // Dropping run_ alone would not silence a check in flight, which owns the Run too; the stopped
    // flag does.
    stopImageStatusPolling(*this);
}

int ImageStatusPoller::attempts() const
{
    // The count stays readable after a stop, because stopping keeps run_; it is 0 before the first
    // start.
    return run_ ? run_->attempts : 0;
}

bool ImageStatusPoller::isRunning() const
{
    // The timer is asked as well because finish cancels it without setting `stopped`.
    return run_ && !run_->stopped && run_->timer.isActive();
}

void startImageStatusPolling(ImageStatusPoller& poller, ImageInfoMap map, QString creationId,
                             ImageInfoMapUpdate onUpdate, std::function<void()> onDone)
{
    stopImageStatusPolling(poller);
    auto run = std::make_shared<ImageStatusPoller::Run>();
    run->current = std::move(map);
    run->creationId = std::move(creationId);
    run->onUpdate = std::move(onUpdate);
    run->onDone = std::move(onDone);
    const std::weak_ptr<ImageStatusPoller::Run> weak = run;
    // The callback holds the Run weakly: the Run owns the timer, and a strong reference from the
    // timer's callback would keep both alive in a circle.
    run->timer = poller.clock_->periodic(ImageStatusPoller::kPollIntervalMs, [weak] {
        const auto live = weak.lock();
        if (!live || live->stopped)
            return;
        // The limit is tested before a check starts. Checks 1 to 20 go out at 3 s to 60 s, and the
        // tick at 63 s finds 20 attempts and finishes, which gives the last check one more
        // interval to answer.
        if (live->attempts >= ImageStatusPoller::kMaxPollAttempts) {
            live->finish();
            return;
        }
        // Counted when the check starts, so that slow answers never let more
        // than the allowed number of checks out.
        ++live->attempts;
        runDetached(ImageStatusPoller::check(live));
    });
    poller.run_ = std::move(run);
}

void stopImageStatusPolling(ImageStatusPoller& poller)
{
    if (!poller.run_)
        return;
    poller.run_->stopped = true;
    poller.run_->timer.cancel();
}

QCoro::Task<bool> pollImageStatusOnce(ImageInfoMap map, QString creationId, ImageInfoMapUpdate onUpdate)
{
    const QStringList ids = imageIdsStillToCome(map);
    if (ids.isEmpty())
        co_return false;
    bool failed = false;
    // Starts as true so that a refused reply, which skips the block below, counts as "ask again".
    bool still = true;
    QString failure;
    try {
        const Json body = imageStatusBody(ids, creationId);
        const QString path = QString::fromLatin1(kCheckImageStatusPath);
        const TokenApiClient client = co_await createSignedInTokenClient();
        const Result<ApiResult> reply = co_await client.postJson(path, body);
        if (reply.isRight()) {
            const Nullable<Json>& data = reply.value().data;
            bool changed = false;
            const ImageInfoMap updated = imageMapWithStatusList(map, data ? *data : Json(), changed);
            // The callback runs inside the try block, so a std::exception it throws is treated as
            // a failed check.
            if (changed && onUpdate)
                onUpdate(updated);
            still = anyImageStillToCome(updated);
        }
    } catch (const std::exception& e) {
        failed = true;
        failure = QString::fromUtf8(e.what());
    }
    if (failed) {
        qDebug().noquote() << QStringLiteral("Poll image status error: ") + failure;
        co_return true;
    }
    co_return still;
}

QCoro::Task<ImageInfoMap> pollCreationImages(ImageInfoMap map, QString creationId, std::shared_ptr<Clock> clock)
{
    // Shared between this frame and the update callback, so that the map returned at the end holds
    // the updates.
    auto current = std::make_shared<ImageInfoMap>(std::move(map));
    // Resumed from the event loop: the poller's own timer ends the wait, and
    // the poller goes with this frame.
    OneShot<> ended = OneShot<>::resumingFromEventLoop();
    ImageStatusPoller poller(std::move(clock));
    const ImageInfoMapUpdate update = [current](const ImageInfoMap& next) { *current = next; };
    const std::function<void()> done = [ended]() mutable { ended.complete(); };
    startImageStatusPolling(poller, *current, creationId, update, done);
    co_await ended;
    // Stopped before the map is copied, so that answers of overlapping checks no longer count once
    // the wait has ended.
    stopImageStatusPolling(poller);
    const ImageInfoMap result = *current;
    co_return result;
}

} // namespace mofan
