#pragma once
// One cell of the virtual-human grid: an elevated card in a frame whose
// border takes the primary colour while the card is selected (the change
// animates over 200 ms), with the avatar animation filling the free height
// (running only while selected), the title and the grey subtitle. A persona's
// card carries a badge in its top-left corner: "系统" for a built-in one,
// "专属" for one of the user's own. A tap calls onTap.
#include "kit/animation/clock_animation.h"
#include "kit/hover/tap_area.h"

#include <functional>
#include <optional>

namespace mofan {

class GeneralText;
class LottieView;

class VirtualHumanCard : public TapArea {
    Q_OBJECT
public:
    struct Params {
        // The stored asset path; played only when it names a shipped file.
        QString animation {};
        // The size the animation asks for; empty fills the free space.
        QSize animationSize {};
        QString title {};
        QString subtitle {};
        // Persona cards only: whether the persona is a built-in one.
        std::optional<bool> builtIn {};
    };

    VirtualHumanCard(Params params, std::function<void()> onTap, QWidget* parent = nullptr);
    ~VirtualHumanCard() override;

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

    QString title() const;
    QString subtitle() const;
    // "" without a badge.
    QString badgeText() const;
    LottieView* animationView() const { return animation_; }
    // The frame's border as drawn now.
    QColor borderColor() const;
    // Where the card lies inside the cell (inside the margin and the frame).
    QRect cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    Params params_;
    bool selected_ = false;
    ClockAnimation border_;
    LottieView* animation_ = nullptr;
    GeneralText* title_ = nullptr;
    GeneralText* subtitle_ = nullptr;
};

} // namespace mofan
