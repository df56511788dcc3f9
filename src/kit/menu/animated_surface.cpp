/*
 * Paints a rectangle in a blend of from_ and to_, weighted by the animation's value. setColor
 * restarts the blend, each tick asks for a repaint, and paintEvent works out the colour afresh.
 */
#include "kit/menu/animated_surface.h"

#include "kit/animation/clock_animation.h"

#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {
QColor mix(const QColor& a, const QColor& b, double t)
{
    // From 0.2 to 0.6 at t = 0.25 this gives 0.2 + 0.4 * 0.25 = 0.3.
    const auto lerp = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                            lerp(a.alphaF(), b.alphaF()));
}
} // namespace

AnimatedSurface::AnimatedSurface(QColor color, QWidget* child, QWidget* parent)
    : QWidget(parent), from_(color), to_(color), animation_(std::make_unique<ClockAnimation>(kDurationMs))
{
    animation_->setValue(1.0);
    animation_->setOnTick([this] { update(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
}

AnimatedSurface::~AnimatedSurface() = default;

void AnimatedSurface::setColor(const QColor& color)
{
    if (color == to_)
        return;
    // Taken before to_ and the value change, so a fade interrupted halfway goes on from the blend
    // on screen instead of jumping.
    from_ = currentColor();
    to_ = color;
    animation_->setValue(0.0);
    animation_->forward();
}

QColor AnimatedSurface::currentColor() const
{
    return mix(from_, to_, animation_->value());
}

void AnimatedSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), currentColor());
}

} // namespace mofan
