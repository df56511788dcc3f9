/*
 * Watches a window through an event filter and passes its geometry to the writer as text. Moves
 * and resizes restart a delay on their own timer, while a change of the maximised state is written
 * at once and then schedules a position. While maximized_ is set, moves and resizes are ignored,
 * so the stored size remains that of the normal window.
 */
#include "shell/window/window_geometry_saver.h"

#include "records/json.h"

#include <QEvent>
#include <QWidget>

namespace mofan {

WindowGeometrySaver::WindowGeometrySaver(QWidget* window, Writer writer, Clock& clock, QObject* parent)
    : QObject(parent), window_(window), writer_(std::move(writer)), clock_(clock)
{
    // Full screen counts as maximised here and in eventFilter; both places must agree, or a state
    // change would be missed or reported twice.
    maximized_ = window->isMaximized() || window->isFullScreen();
    window->installEventFilter(this);
}

WindowGeometrySaver::~WindowGeometrySaver()
{
    // The window may be destroyed first; the QPointer is then null and there is no filter to
    // remove.
    if (window_)
        window_->removeEventFilter(this);
}

QString WindowGeometrySaver::positionJson(QPoint position)
{
    Json j;
    j["dx"] = static_cast<double>(position.x());
    j["dy"] = static_cast<double>(position.y());
    return QString::fromStdString(j.dump());
}

QString WindowGeometrySaver::sizeJson(QSize size)
{
    Json j;
    // A window of 800 x 600 is stored as 960 x 640, and a width of 10000 as 8192. Positions are
    // not clamped, since they may be negative on a screen to the left.
    j["height"] = static_cast<double>(std::clamp(size.height(), kMinHeight, kMaxExtent));
    j["width"] = static_cast<double>(std::clamp(size.width(), kMinWidth, kMaxExtent));
    return QString::fromStdString(j.dump());
}

void WindowGeometrySaver::write(const QString& key, const QString& value)
{
    if (writer_)
        writer_(key, value); // fire and forget: a lost write only costs the old geometry
}

void WindowGeometrySaver::scheduleWindowStateSave(QPoint position)
{
    // Replaces the handle of the earlier save, so only the last position of a burst is written, 5
    // s after it. The position is captured now, not read when the timer fires.
    positionTimer_ = clock_.singleShot(kSaveDelayMs, [this, position] {
        write(QStringLiteral("windowPosition"), positionJson(position));
    });
}

void WindowGeometrySaver::scheduleWindowSizeSave(QSize size)
{
    sizeTimer_ = clock_.singleShot(kSaveDelayMs, [this, size] {
        write(QStringLiteral("windowSize"), sizeJson(size));
    });
}

QCoro::Task<> WindowGeometrySaver::saveWindowMaximized(bool maximized)
{
    if (!writer_)
        co_return;
    // Named before the await: GCC 12 frees a temporary of an awaited call early.
    const QString value = maximized ? QStringLiteral("true") : QStringLiteral("false");
    co_await writer_(QStringLiteral("windowMaximized"), value);
}

// Static, with a QPointer to the saver, because the saver may be deleted while the write is
// awaited; self has to be checked before it is used again.
QCoro::Task<> WindowGeometrySaver::onMaximizedChanged(QPointer<WindowGeometrySaver> self, bool maximized)
{
    // The flag is written before the matching position is scheduled.
    co_await self->saveWindowMaximized(maximized);
    if (!self)
        co_return;
    // A maximised window is stored at the origin. This also replaces a pending save: a move 2 s
    // before maximising is not written.
    if (maximized)
        self->scheduleWindowStateSave(QPoint(0, 0));
    else if (self->window_)
        self->scheduleWindowStateSave(self->window_->pos());
}

bool WindowGeometrySaver::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::Move:
        // The launch places a hidden window itself (its move arrives as it is
        // shown); only where the user puts it is worth keeping.
        if (!maximized_ && window_->isVisible())
            scheduleWindowStateSave(window_->pos());
        break;
    case QEvent::Resize:
        if (!maximized_)
            scheduleWindowSizeSave(window_->size());
        break;
    case QEvent::WindowStateChange: {
        const bool maximized = window_->isMaximized() || window_->isFullScreen();
        if (maximized != maximized_) {
            // Set before the coroutine starts, so moves and resizes handled during the write
            // already see the new state.
            maximized_ = maximized;
            onMaximizedChanged(QPointer<WindowGeometrySaver>(this), maximized);
        }
        break;
    }
    default:
        break;
    }
    // The filter only listens; the window still gets each event.
    return false;
}

} // namespace mofan
