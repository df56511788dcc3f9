/*
 * Runs a widget's entrance: the ClockAnimation's value gives scale and opacity, each tick hands
 * them to the graphics effect, and the effect redraws a picture of the widget with them. The end
 * of the run removes the effect.
 */
#include "kit/animation/scale_fade_in.h"

#include "kit/animation/clock_animation.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace mofan {

void ScaleAboutCentreEffect::setLook(double scale, double opacity)
{
    scale_ = scale;
    opacity_ = opacity;
    update();
}

void ScaleAboutCentreEffect::draw(QPainter* painter)
{
    if (scale_ <= 0)
        return;
    QPoint offset;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset);
    const QRectF area(QPointF(offset), QSizeF(picture.deviceIndependentSize()));
    const QPointF centre = area.center();
    painter->save();
    painter->setOpacity(opacity_);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Read from the bottom up: the centre goes to the origin, the picture is scaled there and
    // moved back, so the centre stays put.
    painter->translate(centre);
    painter->scale(scale_, scale_);
    painter->translate(-centre);
    painter->drawPixmap(offset, picture);
    painter->restore();
}

ScaleFadeIn::ScaleFadeIn(QWidget* target, qint64 durationMs, double fromScale)
    : QObject(target), fromScale_(fromScale), run_(std::make_unique<ClockAnimation>(durationMs))
{
    auto* effect = new ScaleAboutCentreEffect(target);
    effect->setLook(fromScale_, 0);
    target->setGraphicsEffect(effect);
    const QPointer<QWidget> widget(target);
    run_->setOnTick([this, effect] { effect->setLook(scale(), opacity()); });
    run_->forward([this, widget] {
        // Removing the effect deletes it, and the tick callback holds a bare pointer to it, so the
        // callback goes first.
        run_->setOnTick({});
        if (widget)
            widget->setGraphicsEffect(nullptr);
    });
}

ScaleFadeIn::~ScaleFadeIn() = default;

double ScaleFadeIn::progress() const
{
    return run_->value();
}

bool ScaleFadeIn::isRunning() const
{
    return run_->isAnimating();
}

double ScaleFadeIn::scale() const
{
    // From 0.8, half way gives 0.8 + 0.2 * 0.5 = 0.9.
    return fromScale_ + (1.0 - fromScale_) * progress();
}

} // namespace mofan
