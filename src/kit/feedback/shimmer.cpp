/*
 * Fills a caller-supplied shape with a horizontal gradient whose bright middle moves with a clock
 * animation. A tick only requests a repaint; paintEvent then reads the animation's value, so no
 * separate position has to be kept in step.
 */
#include "kit/feedback/shimmer.h"

#include "kit/animation/clock_animation.h"
#include "kit/animation/repeat_while_shown.h"

#include <QLinearGradient>
#include <QPainter>

namespace mofan {

Shimmer::Shimmer(QColor baseColor, QColor highlightColor, ShapeFn shape, QWidget* parent)
    : QWidget(parent), base_(baseColor), highlight_(highlightColor), shape_(std::move(shape)),
      sweep_(std::make_unique<ClockAnimation>(kPeriodMs))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    sweep_->setOnTick([this] { update(); });
    shown_ = std::make_unique<RepeatWhileShown>(this, *sweep_);
}

Shimmer::~Shimmer() = default;

void Shimmer::setColors(QColor baseColor, QColor highlightColor)
{
    base_ = baseColor;
    highlight_ = highlightColor;
    update();
}

double Shimmer::progress() const
{
    return sweep_->value();
}

void Shimmer::paintEvent(QPaintEvent*)
{
    if (!shape_)
        return;
    const QSizeF size(this->size());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The band is as wide as the view and travels from one width before the
    // start edge to one width past the end edge.
    const double w = std::max(1.0, size.width());
    // At width 200 the offset runs from -200 to 200 and the bright centre, half a width further
    // on, from -100 to 300. The highlight is outside the view at both ends, so the restart shows
    // no jump.
    const double offset = -w + 2 * w * sweep_->value();
    QLinearGradient gradient(QPointF(offset, 0), QPointF(offset + w, 0));
    gradient.setColorAt(0.0, base_);
    gradient.setColorAt(0.35, base_);
    gradient.setColorAt(0.5, highlight_);
    gradient.setColorAt(0.65, base_);
    gradient.setColorAt(1.0, base_);
    // Padding extends the base colour beyond the band, so the rest of the shape stays filled.
    gradient.setSpread(QGradient::PadSpread);
    p.fillPath(shape_(size), gradient);
}

} // namespace mofan
