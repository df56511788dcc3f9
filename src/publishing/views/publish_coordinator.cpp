/*
 * Keeps one account panel in step with the view list and sizes the box around it. A list state
 * reaches follow, which keeps, drops or builds the panel and then hands targetSize to resizeTo;
 * that either jumps to the size or starts the animation, whose ticks blend from_ into to_. Showing
 * the widget and resizing its window come in through resizeTo too, since the height derives from
 * the window.
 */
#include "publishing/views/publish_coordinator.h"

#include "kit/animation/clock_animation.h"
#include "publishing/state/auto_publish_run.h"
#include "publishing/state/publish_ii_bloc.h"
#include "workspace/state/view_list_bloc.h"

#include <QEvent>

#include <algorithm>

namespace mofan {

namespace {

// Built outside any coroutine, like every braced event.
void sendCoordinatorSelectView(PublishIIBloc& bloc, const ViewEntity& view)
{
    bloc.add(PublishIIEventSelectView{view});
}

// Rounds to the nearest pixel, halves away from zero: 0 to 382 at t = 0.25 is 95.5 and gives 96.
// At t = 1 it gives exactly `to`.
int coordinatorBlend(int from, int to, double t)
{
    return from + int(std::lround(double(to - from) * t));
}

} // namespace

PublishCoordinator::PublishCoordinator(ViewEntity view, PublishCoordinatorSources sources,
                                       std::shared_ptr<AutoPublishRun> autoRun, QWidget* parent)
    : QWidget(parent), view_(std::move(view)), sources_(std::move(sources)), autoRun_(std::move(autoRun)),
      resize_(std::make_unique<ClockAnimation>(kResizeMs))
{
    setObjectName(QStringLiteral("publishCoordinator"));
    setFixedSize(0, 0);
    resize_->setOnTick([this] {
        const double t = ClockAnimation::easeInOut().valueForProgress(resize_->value());
        setFixedSize(coordinatorBlend(from_.width(), to_.width(), t), coordinatorBlend(from_.height(), to_.height(), t));
    });
    if (sources_.bloc)
        sendCoordinatorSelectView(*sources_.bloc, view_);
    if (autoRun_)
        autoRun_->start(view_);
    if (!sources_.viewList)
        return;
    const QPointer<PublishCoordinator> self(this);
    viewsSubscription_ = sources_.viewList->listen([self](const ViewsState& state) {
        if (self)
            self->follow(state);
    });
    // Applies the state the list already has, so the panel need not wait for the next change.
    follow(sources_.viewList->state());
}

PublishCoordinator::~PublishCoordinator()
{
    viewsSubscription_.cancel();
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
}

bool PublishCoordinator::busy() const
{
    return autoRun_ && autoRun_->busy();
}

bool PublishCoordinator::isResizing() const
{
    return resize_->isAnimating();
}

int PublishCoordinator::panelHeight() const
{
    // A window 800 high gives 759; one lower than 41 gives 0 rather than a negative height.
    return std::max(0, window()->height() - kWindowHeightLess);
}

QSize PublishCoordinator::targetSize() const
{
    return panel_ ? QSize(kGap + kPanelWidth, panelHeight()) : QSize(0, 0);
}

void PublishCoordinator::follow(const ViewsState& state)
{
    // Points into state.views, so it holds only during this call. The first match wins.
    const ViewEntity* shown = nullptr;
    for (const ViewEntity& listed : state.views) {
        const bool wanted =
            sources_.followedId.isEmpty() ? listed.isSelected.valueOr(false) : listed.id == sources_.followedId;
        if (wanted) {
            shown = &listed;
            break;
        }
    }
    // Compared by id alone: a document whose other fields changed keeps its panel.
    if (panel_ && (!shown || shown->id != panelViewId_)) {
        // The panel may be where the change came from: it goes from the event loop.
        panel_->hide();
        panel_->deleteLater();
        // Nulled at once, although the old panel still awaits deletion, so the next block can
        // build its successor in this same call.
        panel_ = nullptr;
        panelViewId_.clear();
    }
    if (shown && !panel_) {
        panelViewId_ = shown->id;
        panel_ = new PublishAccountPanel(*shown, sources_.bloc, sources_.panel, this);
        placePanel();
        panel_->show();
    }
    // When one panel replaced another the target is unchanged, and nothing animates.
    resizeTo(targetSize());
}

void PublishCoordinator::resizeTo(QSize target)
{
    placePanel();
    if (target == to_ && sized_)
        return;
    // The first size is taken as it is; changes after it animate.
    if (!sized_ || !isVisible()) {
        sized_ = true;
        // A tick still to come would otherwise overwrite the size set here.
        resize_->stop();
        from_ = to_ = target;
        setFixedSize(target);
        return;
    }
    // Starts from the size reached so far: a box closing at 191 wide reopens from 191, without a
    // jump. Both ends are set before the clock is rewound, because the tick reads them.
    from_ = size();
    to_ = target;
    resize_->setValue(0);
    resize_->forward();
}

void PublishCoordinator::placePanel()
{
    // The panel keeps its full size while the box around it grows or shrinks.
    if (panel_)
        panel_->setGeometry(kGap, 0, kPanelWidth, panelHeight());
}

void PublishCoordinator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window differs once the widget has been placed under another parent, so the filter moves
    // along with it.
    if (watchedWindow_ != window()) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
        // Its first size in a window is taken as it is.
        sized_ = false;
    }
    // Measured again because a widget built without a parent was its own window, with height 0,
    // when the constructor sized it.
    resizeTo(targetSize());
}

bool PublishCoordinator::eventFilter(QObject* watched, QEvent* event)
{
    // Only observed: the event still goes on to the window.
    if (watched == watchedWindow_ && event->type() == QEvent::Resize)
        resizeTo(targetSize());
    return QWidget::eventFilter(watched, event);
}

} // namespace mofan
