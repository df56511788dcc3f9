#pragma once
// A loading placeholder: a shape filled with a light band that sweeps across
// from the start edge, repeating every 1.5 s.
#include <QColor>
#include <QPainterPath>
#include <QWidget>
#include <functional>
#include <memory>

namespace mofan {

class ClockAnimation;
class RepeatWhileShown;

class Shimmer : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kPeriodMs = 1500;
    using ShapeFn = std::function<QPainterPath(const QSizeF& size)>;

    Shimmer(QColor baseColor, QColor highlightColor, ShapeFn shape, QWidget* parent = nullptr);
    ~Shimmer() override;

    void setColors(QColor baseColor, QColor highlightColor);
    double progress() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor base_;
    QColor highlight_;
    ShapeFn shape_;
    std::unique_ptr<ClockAnimation> sweep_;
    std::unique_ptr<RepeatWhileShown> shown_; // after the animation: it goes first
};

} // namespace mofan
