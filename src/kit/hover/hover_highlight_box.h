#pragma once
// A fixed-size box for an icon with a light highlight while hovered (white at
// 10 % in the dark theme, grey at 10 % in the light theme), corner radius 4;
// none while its owner turns the highlight off (a control that is off).
#include <QMargins>
#include <QWidget>

namespace mofan {

class HoverHighlightBox : public QWidget {
    Q_OBJECT
public:
    HoverHighlightBox(QWidget* child, int width, int height, QMargins padding, QWidget* parent = nullptr);

    bool isHovered() const { return hovered_; }
    QColor highlightColor() const;
    void setHighlightEnabled(bool enabled);
    // Hovered while the highlight is on.
    bool isHighlighted() const { return hovered_ && highlightEnabled_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool hovered_ = false;
    bool highlightEnabled_ = true;
};

} // namespace mofan
