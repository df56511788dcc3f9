#pragma once
// An overlay entry that takes all pointer input, so that the page under it
// cannot be used while it is shown (modal spinners and notices).
#include <QWidget>

namespace mofan {

class PointerBarrier : public QWidget {
    Q_OBJECT
public:
    explicit PointerBarrier(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace mofan
