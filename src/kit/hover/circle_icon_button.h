#pragma once
// A small round button holding one icon in its middle, with a faint grey
// circle under the pointer (close and header buttons), or filled with colours
// of its own (the buttons laid over a picture).
#include "kit/hover/tap_area.h"

#include <QColor>

namespace mofan {

class CircleIconButton : public TapArea {
    Q_OBJECT
public:
    CircleIconButton(int size, std::function<void()> onTap, QWidget* parent = nullptr);
    // `icon` becomes the button's child, in its middle.
    CircleIconButton(QWidget* icon, int size, std::function<void()> onTap, QWidget* parent = nullptr);

    void setIcon(QWidget* icon);
    // Filled with `fill` at rest and `hover` under the pointer.
    void setColors(QColor fill, QColor hover);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QColor hover_;
};

} // namespace mofan
