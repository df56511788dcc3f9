#pragma once
// A small round button holding one icon in its middle, with a faint grey
// circle under the pointer (close and header buttons).
#include "kit/hover/tap_area.h"

namespace mofan {

class CircleIconButton : public TapArea {
    Q_OBJECT
public:
    CircleIconButton(int size, std::function<void()> onTap, QWidget* parent = nullptr);
    // `icon` becomes the button's child, in its middle.
    CircleIconButton(QWidget* icon, int size, std::function<void()> onTap, QWidget* parent = nullptr);

    void setIcon(QWidget* icon);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace mofan
