#pragma once
// The base of a card or row that the pointer taps: it knows whether the
// pointer is over it and whether the left button went down on it, shows the
// hand cursor, and taps when the left button comes up inside it after going
// down on it. A card paints from isHovered() and isPressed() and runs its
// action through onTap, or decides for itself in an override of tap().
#include <QWidget>

#include <functional>

namespace mofan {

class TapArea : public QWidget {
    Q_OBJECT
public:
    explicit TapArea(std::function<void()> onTap = {}, QWidget* parent = nullptr);

    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }
    bool isHovered() const { return hovered_; }
    bool isPressed() const { return pressed_; }

protected:
    // Whether a left press at `pos` starts a tap. A part with clicks of its
    // own (a menu button inside the card) answers false for its area.
    virtual bool startsTap(const QPoint& pos) const;
    // Runs onTap.
    virtual void tap();
    // The pointer came over the area or left it; repaints.
    virtual void hoverChanged(bool hovered);

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setPressed(bool pressed);

    std::function<void()> onTap_;
    bool hovered_ = false;
    bool pressed_ = false;
};

} // namespace mofan
