#pragma once
// One libmpv player: opens a media address (without waiting for the result),
// plays and pauses, reports position, duration and pause state, and renders
// the current frame into an image on request. Disposal does not wait for the
// player to shut down; a seek still awaited then completes with false.
#include <QImage>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

template <typename T>
class QPromise;

namespace QCoro {
template <typename T>
class Task;
}

struct mpv_handle;
struct mpv_render_context;

namespace mofan {

struct MpvLibrary;

class MpvPlayer : public QObject {
    Q_OBJECT
public:
    explicit MpvPlayer(QObject* parent = nullptr);
    ~MpvPlayer() override;

    // False when libmpv could not be set up (the player then does nothing).
    bool isValid() const { return mpv_ != nullptr; }
    // Loads the address as one media item; errors are not reported.
    void open(const QString& url);
    void play();
    void pause();
    void togglePause();
    void seek(double seconds);
    // Seeks to the absolute time and completes once the player has done it:
    // true when it did, false when it refused or the player went first.
    QCoro::Task<bool> seekAndWait(double seconds);

    bool isPaused() const { return paused_; }
    double position() const { return position_; }
    double duration() const { return duration_; }
    bool hasFrame() const { return hasFrame_; }
    QSize videoSize() const { return videoSize_; }
    // The decoded video's pixel format ("yuv420p"), empty until known.
    QString pixelFormat() const { return pixelFormat_; }
    // Read from the player at the time of asking, for reports that must
    // match the video just loaded: the address of the playlist's first item
    // (empty when none), the length in seconds (0 while unknown) and the
    // picture's size as shown, with the aspect and rotation applied (empty
    // while unknown).
    QString playlistPath() const;
    double durationNow() const;
    QSize displaySize() const;
    // The clockwise turn (0, 90, 180, 270) the file asks for when shown.
    int rotation() const;

    // The current frame scaled to fit `size` (black bars around it), turned
    // as the file asks.
    QImage renderFrame(const QSize& size);

    // Process-wide libmpv set-up (numeric locale); called by the first player.
    static void initialiseOnce();

Q_SIGNALS:
    void frameReady();
    void pausedChanged(bool paused);
    void positionChanged(double seconds);
    void durationChanged(double seconds);
    // The player reported the decoded video's parameters; the pixel format
    // is empty in a report that names none (nothing decoded yet, or unloaded).
    void videoParamsChanged(const QString& pixelFormat);

private:
    QImage renderUpright(const QSize& size);
    void processEvents();
    void onFrame();
    void setFlag(const char* name, bool value);

    struct Link; // what mpv's threads use to reach this player
    Link* link_ = nullptr;
    const MpvLibrary* api_ = nullptr; // set whenever mpv_ is
    mpv_handle* mpv_ = nullptr;
    mpv_render_context* render_ = nullptr;
    bool paused_ = false;
    bool hasFrame_ = false;
    double position_ = 0;
    double duration_ = 0;
    QSize videoSize_;
    QString pixelFormat_;
    quint64 nextReplyId_ = 1000;
    std::map<quint64, std::shared_ptr<QPromise<bool>>> pendingSeeks_;
};

} // namespace mofan
