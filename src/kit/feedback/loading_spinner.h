#pragma once
// A small turning arc: the busy indicator of a loading button.
#include <QColor>
#include <QWidget>
#include <memory>

namespace mofan {

class ClockAnimation;
class RepeatWhileShown;

class LoadingSpinner : public QWidget {
    Q_OBJECT
public:
    LoadingSpinner(int size, QColor color, double strokeWidth, QWidget* parent = nullptr);
    ~LoadingSpinner() override;

    void setColor(const QColor& color);
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    double strokeWidth_;
    std::unique_ptr<ClockAnimation> turn_;
    std::unique_ptr<RepeatWhileShown> shown_; // after the animation: it goes first
};

} // namespace mofan
