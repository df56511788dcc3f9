/*
 * Plays a widget's entrance by a graphics effect that paints a picture of the widget, moved,
 * scaled and faded by the run's value. The first draw starts the run, each tick asks the effect
 * for a repaint, and the end of the run takes the effect off the widget.
 */
#include "studio/views/entrance_animation.h"

#include "kit/animation/clock_animation.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace mofan {

// Paints the card at the look of its entrance; the first draw starts the run.
class EntranceEffect : public QGraphicsEffect {
public:
    EntranceEffect(EntranceAnimation* owner, QObject* parent) : QGraphicsEffect(parent), owner_(owner) {}
    // Without an owner the effect draws with a default look: no shift, full size, full opacity.
    void detach() { owner_ = nullptr; }

    QRectF boundingRectFor(const QRectF& rect) const override
    {
        // Room below for the start of the rise; the scale stays at or below 1 and needs none.
        return rect.adjusted(0, 0, 0, EntranceAnimation::kRise);
    }

protected:
    void draw(QPainter* painter) override
    {
        QPoint offset;
        const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset);
        const EntranceLook look = owner_ ? owner_->look() : EntranceLook{};
        if (look.opacity > 0) {
            const QRectF area(QPointF(offset), QSizeF(picture.deviceIndependentSize()));
            const QPointF centre = area.center();
            painter->save();
            painter->setOpacity(look.opacity);
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->translate(0, look.offsetY);
            // The scale is about the card's centre: move it to the origin, scale, move back.
            painter->translate(centre);
            painter->scale(look.scale, look.scale);
            painter->translate(-centre);
            painter->drawPixmap(offset, picture);
            painter->restore();
        }
        // Reported even when opacity 0 left nothing to paint, as at t = 0; otherwise the run would
        // not start.
        if (owner_)
            owner_->firstFrameDrawn();
    }

private:
    EntranceAnimation* owner_;
};

namespace {

// The curved share of the run inside [begin, end].
double entranceShare(double t, double begin, double end, const QEasingCurve& curve)
{
    // For t = 0.4 in 0.1 to 0.7 this gives 0.3 / 0.6 = 0.5, which the curve then bends; outside
    // the span it stays at 0 or 1.
    const double local = std::clamp((t - begin) / (end - begin), 0.0, 1.0);
    return curve.valueForProgress(local);
}

} // namespace

QEasingCurve EntranceAnimation::defaultCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.33, 1.0), QPointF(0.68, 1.0), QPointF(1.0, 1.0));
    return curve;
}

EntranceAnimation::EntranceAnimation(QWidget* target, qint64 durationMs, QEasingCurve curve, bool enabled)
    : QObject(target), target_(target), curve_(std::move(curve)), run_(std::make_unique<ClockAnimation>(durationMs))
{
    if (!enabled) {
        // At value 1 the look is the resting one, and with both flags set and no effect installed
        // nothing starts later.
        run_->setValue(1);
        started_ = finished_ = true;
        return;
    }
    effect_ = new EntranceEffect(this, target);
    target->setGraphicsEffect(effect_);
    run_->setOnTick([this] {
        if (effect_)
            effect_->update();
    });
}

EntranceAnimation::~EntranceAnimation()
{
    if (effect_)
        effect_->detach();
}

EntranceLook EntranceAnimation::lookAt(double t, const QEasingCurve& curve)
{
    EntranceLook look;
    look.offsetY = kRise * (1.0 - entranceShare(t, 0.0, 0.6, curve));
    look.scale = kFromScale + (1.0 - kFromScale) * entranceShare(t, 0.2, 0.8, curve);
    look.opacity = entranceShare(t, 0.1, 0.7, curve);
    return look;
}

EntranceLook EntranceAnimation::look() const
{
    return lookAt(run_->value(), curve_);
}

double EntranceAnimation::progress() const
{
    return run_->value();
}

bool EntranceAnimation::isRunning() const
{
    return run_->isAnimating();
}

void EntranceAnimation::firstFrameDrawn()
{
    // Draws come again and again; only the first may start the run.
    if (started_)
        return;
    started_ = true;
    run_->forward([this] {
        finished_ = true;
        run_->setOnTick({});
        if (effect_) {
            effect_->detach();
            effect_ = nullptr;
            // Deletes the effect: the card paints itself from now on.
            target_->setGraphicsEffect(nullptr);
        }
    });
}

} // namespace mofan
