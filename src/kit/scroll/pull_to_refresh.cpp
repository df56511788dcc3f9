/*
 * Turns an upward wheel turn or a downward drag into a pull distance and calls onRefresh_ once it
 * reaches kTriggerDistance. Both inputs meet in pull_: setPull() stores it and draws the indicator
 * from it, while pullBy() also checks for the trigger. Events arrive here when the content leaves
 * them unaccepted, as Qt then offers them to the parent.
 */
#include "kit/scroll/pull_to_refresh.h"

#include "core/clock/clock.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace mofan {

namespace {

// One wheel notch (120 units of angle) pulls this far.
constexpr double kNotchPull = 40;
constexpr double kWheelUnitsPerNotch = 120;
// QPainter::drawArc() counts angles in sixteenths of a degree.
constexpr int kFullTurn = 360 * 16;
constexpr int kArcInset = 9;
constexpr int kElevation = 3;

// The round indicator: a disc on the surface colour whose arc grows with the pull.
class PullIndicator : public QWidget {
public:
    explicit PullIndicator(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(PullToRefresh::kIndicatorSize, PullToRefresh::kIndicatorSize);
        // The indicator lies over the content and must not catch its mouse events.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setProgress(double progress)
    {
        progress_ = progress;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Sits 1 px above the centre, leaving room for the shadow drawn 1 px lower.
        const QRectF disc = QRectF(rect()).adjusted(kElevation, kElevation - 1, -kElevation, -kElevation - 1);
        p.setBrush(theme.colors.shadow);
        p.drawEllipse(disc.translated(0, 1));
        p.setBrush(theme.colorScheme().surface);
        p.drawEllipse(disc);
        QPen pen(theme.colorScheme().primary, PullToRefresh::kStrokeWidth);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QRectF arc = QRectF(rect()).adjusted(kArcInset, kArcInset, -kArcInset, -kArcInset);
        // Starts at twelve o'clock, and the negative span runs clockwise. A full pull covers 0.8
        // of a turn, half a pull 144 degrees.
        p.drawArc(arc, kFullTurn / 4, -int(progress_ * 0.8 * kFullTurn));
    }

private:
    double progress_ = 0;
};

} // namespace

PullToRefresh::PullToRefresh(QWidget* content, std::function<void()> onRefresh, QWidget* parent)
    : QWidget(parent), content_(content), onRefresh_(std::move(onRefresh))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
    // Kept out of the layout, since setPull() positions it by hand.
    indicator_ = new PullIndicator(this);
    indicator_->hide();
}

PullToRefresh::~PullToRefresh() = default;

bool PullToRefresh::isIndicatorShown() const
{
    return indicator_->isVisible();
}

void PullToRefresh::wheelEvent(QWheelEvent* event)
{
    const double units = event->angleDelta().y();
    // Turning the other way, or just sideways, drops the pull and lets a parent have the event.
    if (units <= 0) {
        setPull(0);
        event->ignore();
        return;
    }
    event->accept();
    const QPoint pixels = event->pixelDelta();
    // Pixel deltas are used as they are when the device gives them; otherwise a notch of 120 units
    // pulls 40.
    pullBy(!pixels.isNull() ? double(pixels.y()) : units / kWheelUnitsPerNotch * kNotchPull);
    // A wheel has no release, so a timer takes an unfinished pull back. After a refresh pull_ is
    // already 0 and needs none.
    if (pull_ > 0)
        wheelRest_ = Clock::instance().singleShot(kWheelRestMs, [this] { setPull(0); });
}

void PullToRefresh::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    dragStartY_ = event->position().y();
    event->accept();
}

void PullToRefresh::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragStartY_)
        return;
    setPull(std::max(0.0, event->position().y() - *dragStartY_));
    if (pull_ >= kTriggerDistance) {
        // Ends the drag before the callback runs, so further movement cannot refresh again until
        // the next press. pullBy(0) adds nothing and just runs the trigger check.
        dragStartY_.reset();
        pullBy(0);
    }
}

void PullToRefresh::mouseReleaseEvent(QMouseEvent*)
{
    dragStartY_.reset();
    setPull(0);
}

void PullToRefresh::pullBy(double distance)
{
    setPull(pull_ + distance);
    if (pull_ < kTriggerDistance)
        return;
    // Timer and pull are cleared before the callback, so it starts from a finished gesture.
    wheelRest_.cancel();
    setPull(0);
    if (onRefresh_)
        onRefresh_();
}

void PullToRefresh::setPull(double distance)
{
    pull_ = std::max(0.0, distance);
    if (pull_ <= 0) {
        indicator_->hide();
        return;
    }
    const double progress = std::min(1.0, pull_ / kTriggerDistance);
    static_cast<PullIndicator*>(indicator_)->setProgress(progress);
    // The indicator's centre moves from the top edge down to kIndicatorDisplacement as progress
    // goes from 0 to 1, and stays there for longer pulls.
    const int top = qRound(progress * kIndicatorDisplacement) - kIndicatorSize / 2;
    indicator_->move((width() - kIndicatorSize) / 2, top);
    indicator_->show();
    indicator_->raise();
}

} // namespace mofan
