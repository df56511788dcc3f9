#pragma once
// A like toggle drawn as an icon: on in one colour, off in another. A tap
// asks its handler, which answers later with the new state (a server may
// refuse it); turning on plays a one-second burst inside the button: the
// icon shrinks and swells back past its size, a ring widens and fades, and
// dots fly out. Taps while an answer is awaited are ignored.
#include <QColor>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class QSvgRenderer;

namespace mofan {

class ClockAnimation;

class AnimatedLikeButton : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kBurstMs = 1000;

    // Given the state before the tap; gives the state to show.
    using TapHandler = std::function<QCoro::Task<bool>(bool isLiked)>;

    struct Params {
        int size = 20;
        bool isLiked = false;
        QString iconPath {}; // an SVG asset, tinted with the state's colour
        QColor likedColor {};   // invalid: the theme's primary colour
        QColor unlikedColor {}; // invalid: the theme's text colour
        TapHandler onTap {};
    };

    explicit AnimatedLikeButton(Params params, QWidget* parent = nullptr);
    ~AnimatedLikeButton() override;

    bool isLiked() const { return liked_; }
    // Shows the state at once, without the burst (the owner's state moved).
    void setLiked(bool liked);
    void setColors(QColor liked, QColor unliked);
    QColor currentColor() const;
    bool isBursting() const;
    // Whether a tap's answer is still awaited.
    bool isWaiting() const { return waiting_; }
    // As a tap: what the user's click runs.
    void tap();

Q_SIGNALS:
    void likedChanged(bool liked);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> runTap();
    void displayState(bool liked, bool burst);

    Params params_;
    bool liked_ = false;
    bool waiting_ = false;
    bool pressed_ = false;
    QSvgRenderer* renderer_ = nullptr;
    std::unique_ptr<ClockAnimation> burst_;
};

} // namespace mofan
