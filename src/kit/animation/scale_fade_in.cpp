#include "kit/animation/scale_fade_in.h"

#include "kit/animation/clock_animation.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace mofan {

namespace {

// Paints the widget's own picture scaled about its centre at an opacity.
class ScaleFadeEffect : public QGraphicsEffect {
public:
    explicit ScaleFadeEffect(QObject* parent) : QGraphicsEffect(parent) {}
    void setLook(double scale, double opacity)
    {
        scale_ = scale;
        opacity_ = opacity;
        update();
    }

protected:
    void draw(QPainter* painter) override
    {
        QPoint offset;
        const QPixmap picture = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
        if (picture.isNull())
            return;
        painter->save();
        painter->setWorldTransform(QTransform());
        painter->setOpacity(opacity_);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF size = QSizeF(picture.size()) / picture.devicePixelRatio();
        const QPointF centre = QPointF(offset) + QPointF(size.width() / 2, size.height() / 2);
        painter->translate(centre);
        painter->scale(scale_, scale_);
        painter->translate(-centre);
        painter->drawPixmap(offset, picture);
        painter->restore();
    }

private:
    double scale_ = 1;
    double opacity_ = 1;
};

} // namespace

ScaleFadeIn::ScaleFadeIn(QWidget* target, qint64 durationMs, double fromScale)
    : QObject(target), fromScale_(fromScale), run_(std::make_unique<ClockAnimation>(durationMs))
{
    auto* effect = new ScaleFadeEffect(target);
    effect->setLook(fromScale_, 0);
    target->setGraphicsEffect(effect);
    const QPointer<QWidget> widget(target);
    run_->setOnTick([this, effect] { effect->setLook(scale(), opacity()); });
    run_->forward([this, widget] {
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
    return fromScale_ + (1.0 - fromScale_) * progress();
}

} // namespace mofan
