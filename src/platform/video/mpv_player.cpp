/*
 * Runs a libmpv core behind a Qt object and hands out its picture as images from the software
 * renderer. Commands and property changes are sent to mpv without waiting; the results come back
 * as events, which processEvents drains to update the cached state, emit signals and settle
 * awaited seeks. mpv's callbacks run on its own threads and reach the player through Link, which
 * lives on until the core has shut down. If the library or the core cannot be had, the object
 * still exists and its methods return early or give defaults.
 */
#include "platform/video/mpv_player.h"

#include "platform/video/mpv_library.h"

#include <QFuture>
#include <QMetaObject>
#include <QPointer>
#include <QPromise>
#include <QTransform>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <clocale>
#include <mutex>
#include <thread>
#include <utility>

namespace mofan {

namespace {
// Ids passed to observeProperty that come back in reply_userdata. Command replies use the same
// field with another event type, so the ids of seeks may have the same values.
enum Observed : uint64_t { kPause = 1, kTimePos, kDuration, kWidth, kHeight, kPixelFormat };
}

// What mpv's callbacks hold instead of the player. The destructor clears `player` under the mutex,
// so post either queues its call before that or finds null and does nothing; Qt drops a call still
// queued for an object that is destroyed.
struct MpvPlayer::Link {
    std::mutex mutex;
    MpvPlayer* player;

    void post(void (MpvPlayer::*slot)())
    {
        std::lock_guard lock(mutex);
        if (player)
            QMetaObject::invokeMethod(player, slot, Qt::QueuedConnection);
    }
};

// The locale belongs to the whole process, so one call serves all players; it has to come before
// the first core is created.
void MpvPlayer::initialiseOnce()
{
    static std::once_flag once;
    // libmpv refuses to start unless numbers are read and written the C way.
    std::call_once(once, [] { std::setlocale(LC_NUMERIC, "C"); });
}

MpvPlayer::MpvPlayer(QObject* parent) : QObject(parent)
{
    initialiseOnce();
    api_ = mpvLibrary();
    if (!api_)
        return;
    mpv_ = api_->create();
    if (!mpv_)
        return;
    // These options must be set before initialize. This one sends the video to the render context
    // rather than to a window of mpv's own.
    api_->setOptionString(mpv_, "vo", "libmpv");
    api_->setOptionString(mpv_, "hwdec", "no");
    // At the end of a file the last frame stays instead of the file being closed; `idle` below
    // keeps the core running with no file loaded, so open can come at any time.
    api_->setOptionString(mpv_, "keep-open", "yes");
    api_->setOptionString(mpv_, "idle", "yes");
    api_->setOptionString(mpv_, "terminal", "no");
    api_->setOptionString(mpv_, "input-default-bindings", "no");
    api_->setOptionString(mpv_, "sw-fast", "yes");
    // The software renderer crops a quarter-turned picture out of bounds and
    // aborts; the turn is applied to the rendered image instead.
    api_->setOptionString(mpv_, "video-rotate", "no");
    if (api_->initialize(mpv_) < 0) {
        // The handle exists even though starting failed, so it is released here. The null then
        // tells the methods and the destructor that there is no core.
        api_->terminateDestroy(mpv_);
        mpv_ = nullptr;
        return;
    }
    api_->observeProperty(mpv_, kPause, "pause", MPV_FORMAT_FLAG);
    api_->observeProperty(mpv_, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    api_->observeProperty(mpv_, kDuration, "duration", MPV_FORMAT_DOUBLE);
    api_->observeProperty(mpv_, kWidth, "width", MPV_FORMAT_INT64);
    api_->observeProperty(mpv_, kHeight, "height", MPV_FORMAT_INT64);
    api_->observeProperty(mpv_, kPixelFormat, "video-params/pixelformat", MPV_FORMAT_STRING);

    char swType[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, swType}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    // Without a renderer the core goes on working and events still arrive; renderFrame then gives
    // black images.
    if (api_->renderContextCreate(&render_, mpv_, params) < 0)
        render_ = nullptr;

    // Both callbacks come from mpv's threads: they hop to ours through a
    // queued call, and only while the player still exists.
    link_ = new Link{{}, this};
    // mpv does not allow its functions to be called from these callbacks, so they just post and
    // the work is done later in the slot.
    api_->setWakeupCallback(
        mpv_, [](void* data) { static_cast<Link*>(data)->post(&MpvPlayer::processEvents); }, link_);
    if (render_) {
        api_->renderContextSetUpdateCallback(
            render_, [](void* data) { static_cast<Link*>(data)->post(&MpvPlayer::onFrame); }, link_);
    }
}

MpvPlayer::~MpvPlayer()
{
    // Seeks still awaited end with false (the promises finish as they go).
    for (auto& [id, promise] : pendingSeeks_) {
        promise->addResult(false);
        promise->finish();
    }
    pendingSeeks_.clear();
    if (link_) {
        std::lock_guard lock(link_->mutex);
        // From here on a callback already running on another thread can no longer reach the
        // player.
        link_->player = nullptr;
    }
    if (render_) {
        api_->renderContextSetUpdateCallback(render_, nullptr, nullptr);
        // The render context has to be freed before its core is destroyed.
        api_->renderContextFree(render_);
    }
    // Without a core no callback was ever given the link, so it can be deleted at once.
    if (!mpv_) {
        delete link_;
        return;
    }
    api_->setWakeupCallback(mpv_, nullptr, nullptr);
    // Shutting the core down may take a moment; the view does not wait for it.
    std::thread([api = api_, mpv = mpv_, link = link_] {
        // The thread works on copies of the pointers, as the player is gone by then. The link is
        // deleted after the core, when no callback can use it any more.
        api->terminateDestroy(mpv);
        delete link;
    }).detach();
}

void MpvPlayer::onFrame()
{
    if (!render_)
        return;
    // mpv expects this call after each update callback; the flag tells whether there is a new
    // frame to draw or the wakeup had another cause.
    if (!(api_->renderContextUpdate(render_) & MPV_RENDER_UPDATE_FRAME))
        return;
    hasFrame_ = true;
    Q_EMIT frameReady();
}

void MpvPlayer::open(const QString& url)
{
    if (!mpv_)
        return;
    const QByteArray address = url.toUtf8();
    const char* command[] = {"loadfile", address.constData(), nullptr};
    // Only queues the command, so returning from open does not mean that the file is loaded.
    api_->commandAsync(mpv_, 0, command);
}

void MpvPlayer::setFlag(const char* name, bool value)
{
    if (!mpv_)
        return;
    // mpv's flag format is an int, so the address of a bool would not do.
    int flag = value ? 1 : 0;
    api_->setPropertyAsync(mpv_, 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::play()
{
    setFlag("pause", false);
}

void MpvPlayer::pause()
{
    setFlag("pause", true);
}

void MpvPlayer::togglePause()
{
    // `paused_` follows what mpv reports through processEvents; play and pause do not set it
    // themselves.
    setFlag("pause", !paused_);
}

void MpvPlayer::seek(double seconds)
{
    if (!mpv_)
        return;
    // Written with a decimal point whatever the locale, which is how mpv reads it.
    const QByteArray target = QByteArray::number(seconds);
    const char* command[] = {"seek", target.constData(), "absolute", nullptr};
    api_->commandAsync(mpv_, 0, command);
}

// Files a promise under a new id and sends the seek with that id. processEvents finds the promise
// again by the id in the reply and finishes it with the outcome; if the player is destroyed first,
// the destructor finishes it with false.
QCoro::Task<bool> MpvPlayer::seekAndWait(double seconds)
{
    if (!mpv_)
        co_return false;
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> done = promise->future();
    const quint64 id = nextReplyId_++;
    pendingSeeks_.emplace(id, promise);
    const QByteArray target = QByteArray::number(seconds);
    const char* command[] = {"seek", target.constData(), "absolute", nullptr};
    // A refused command gets no reply, so its entry has to be taken out here.
    if (api_->commandAsync(mpv_, id, command) < 0) {
        pendingSeeks_.erase(id);
        co_return false;
    }
    // Nothing of the player is touched after this await: it may be gone.
    const bool ok = co_await done;
    co_return ok;
}

QString MpvPlayer::playlistPath() const
{
    if (!mpv_)
        return {};
    char* text = api_->getPropertyString(mpv_, "playlist/0/filename");
    if (!text)
        return {};
    const QString path = QString::fromUtf8(text);
    // The string belongs to mpv's allocator and must go back through its own free, after the copy
    // above is made.
    api_->free(text);
    return path;
}

// Asks mpv directly, so it can be ahead of `duration_`, which waits for the event. Gives 0 while
// no duration is known.
double MpvPlayer::durationNow() const
{
    double seconds = 0;
    if (!mpv_ || api_->getProperty(mpv_, "duration", MPV_FORMAT_DOUBLE, &seconds) < 0)
        return 0;
    return seconds;
}

int MpvPlayer::rotation() const
{
    int64_t degrees = 0;
    if (!mpv_ || api_->getProperty(mpv_, "current-tracks/video/demux-rotation", MPV_FORMAT_INT64, &degrees) < 0)
        return 0;
    // The remainder of a negative number is negative in C++, hence the second step: -90 gives -90
    // + 360 = 270, and 450 gives 90.
    return int(((degrees % 360) + 360) % 360);
}

QSize MpvPlayer::displaySize() const
{
    int64_t width = 0;
    int64_t height = 0;
    if (!mpv_ || api_->getProperty(mpv_, "video-params/dw", MPV_FORMAT_INT64, &width) < 0
        || api_->getProperty(mpv_, "video-params/dh", MPV_FORMAT_INT64, &height) < 0)
        return {};
    // mpv reports the size before the turn, as its own rotation is switched off: 1920 by 1080 with
    // a quarter turn is shown as 1080 by 1920.
    if (rotation() % 180 == 90)
        std::swap(width, height);
    return QSize(int(width), int(height));
}

QImage MpvPlayer::renderFrame(const QSize& size)
{
    // Before the first frame there is nothing to turn, so mpv is not asked.
    const int turn = hasFrame_ ? rotation() : 0;
    if (turn == 0)
        return renderUpright(size);
    // Drawn as stored into the turned box, then turned as the file asks.
    const QSize stored = turn % 180 == 90 ? size.transposed() : size;
    return renderUpright(stored).transformed(QTransform().rotate(turn));
}

QImage MpvPlayer::renderUpright(const QSize& size)
{
    QImage frame(size, QImage::Format_RGBX8888);
    // What the caller sees when there is no renderer.
    frame.fill(Qt::black);
    if (!render_ || size.isEmpty())
        return frame;
    int sizeParam[2] = {size.width(), size.height()};
    char format[] = "rgb0";
    // The image's real line length in bytes, which may include padding; mpv writes straight into
    // the image's memory with it.
    size_t stride = size_t(frame.bytesPerLine());
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, sizeParam},
                                 {MPV_RENDER_PARAM_SW_FORMAT, format},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, frame.bits()},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    api_->renderContextRender(render_, params);
    return frame;
}

void MpvPlayer::processEvents()
{
    // One wakeup can stand for several events, so the queue is drained until mpv reports none. The
    // timeout of 0 keeps waitEvent from blocking, and an event's data is valid just until the next
    // call.
    while (mpv_) {
        mpv_event* event = api_->waitEvent(mpv_, 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            break;
        if (event->event_id == MPV_EVENT_COMMAND_REPLY) {
            const auto found = pendingSeeks_.find(event->reply_userdata);
            if (found != pendingSeeks_.end()) {
                // This copy keeps the promise alive once its entry is erased, and the entry is
                // gone before anyone waiting is told.
                const auto promise = found->second;
                pendingSeeks_.erase(found);
                promise->addResult(event->error >= 0);
                promise->finish();
            }
            // Replies to commands without a waiting promise, such as those of open and the plain
            // seek, end here too.
            continue;
        }
        if (event->event_id != MPV_EVENT_PROPERTY_CHANGE)
            continue;
        // Comes before the test for missing data, because a lost format is news as well: it clears
        // the string and is announced.
        if (event->reply_userdata == kPixelFormat) {
            // A report without a format (nothing decoded yet) comes as "none".
            const auto* property = static_cast<mpv_event_property*>(event->data);
            const char* const* text = property->format == MPV_FORMAT_STRING
                                          ? static_cast<const char* const*>(property->data)
                                          : nullptr;
            pixelFormat_ = text && *text ? QString::fromUtf8(*text) : QString();
            Q_EMIT videoParamsChanged(pixelFormat_);
            continue;
        }
        const auto* property = static_cast<mpv_event_property*>(event->data);
        // A property without a value at the moment has no data; the last known value is then kept.
        if (!property->data)
            continue;
        switch (event->reply_userdata) {
        case kPause: {
            const bool paused = *static_cast<int*>(property->data) != 0;
            // Announced on a real change only, while position and duration are passed on with each
            // report.
            if (paused != paused_) {
                paused_ = paused;
                Q_EMIT pausedChanged(paused);
            }
            break;
        }
        case kTimePos:
            position_ = *static_cast<double*>(property->data);
            Q_EMIT positionChanged(position_);
            break;
        case kDuration:
            duration_ = *static_cast<double*>(property->data);
            Q_EMIT durationChanged(duration_);
            break;
        case kWidth:
            // Width and height come as separate events, so between the two the size can pair a new
            // width with the old height.
            videoSize_.setWidth(int(*static_cast<int64_t*>(property->data)));
            break;
        case kHeight:
            videoSize_.setHeight(int(*static_cast<int64_t*>(property->data)));
            break;
        default:
            break;
        }
    }
}

} // namespace mofan
