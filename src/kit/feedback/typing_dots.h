#pragma once
// A waiting indicator: three 20 px dots whose opacities chase each other; one
// lap takes 1 s and repeats.
#include <QWidget>
#include <memory>

namespace mofan {

class ClockAnimation;
class RepeatWhileShown;

class TypingDots : public QWidget {
    Q_OBJECT
public:
    explicit TypingDots(QWidget* parent = nullptr);
    ~TypingDots() override;

    double progress() const;
    // Opacity of dot i (0, 1, 2) at animation value t.
    static double dotOpacity(int i, double t);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont dotFont() const;
    std::unique_ptr<ClockAnimation> animation_;
    std::unique_ptr<RepeatWhileShown> shown_; // after the animation: it goes first
};

} // namespace mofan
