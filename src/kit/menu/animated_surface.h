#pragma once
// A rectangle filled with a colour that fades to a new colour over 350 ms
// whenever it is given another one.
#include <QColor>
#include <QWidget>
#include <memory>

namespace mofan {

class ClockAnimation;

class AnimatedSurface : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kDurationMs = 350;

    explicit AnimatedSurface(QColor color, QWidget* child = nullptr, QWidget* parent = nullptr);
    ~AnimatedSurface() override;

    void setColor(const QColor& color);
    QColor targetColor() const { return to_; }
    // The colour shown now.
    QColor currentColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor from_;
    QColor to_;
    std::unique_ptr<ClockAnimation> animation_;
};

} // namespace mofan
