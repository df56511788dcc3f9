#pragma once
// A row of an overlay menu: it reports the pointer entering it and a press
// on it, keeps a hover flag, and paints the rounded box behind a hovered or
// highlighted row. It never takes the keyboard focus.
#include <QWidget>

#include <functional>

namespace mofan {

class OverlayRow : public QWidget {
    Q_OBJECT

public:
    OverlayRow(int height, QWidget* parent);

    bool isHovered() const { return hovered_; }
    std::function<void()> onHover;
    std::function<void()> onChoose;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The rounded box over the whole row.
    void paintRowBox(QPainter& painter, const QColor& color) const;

private:
    bool hovered_ = false;
};

} // namespace mofan
