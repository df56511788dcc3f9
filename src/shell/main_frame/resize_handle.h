#pragma once
// The 3-pixel strip on the sidebar's right edge. Held down, it turns the
// theme's primary colour (a vertical fade, strongest in the middle) and
// reports the drag to the frame's HomeSettingBloc: start, the distance dragged
// on every move, end.
#include <QColor>
#include <QWidget>

#include <memory>

namespace mofan {

class HomeSettingBloc;

class ResizeHandle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 3;

    explicit ResizeHandle(std::shared_ptr<HomeSettingBloc> bloc, QWidget* parent = nullptr);

    // Transparent at rest.
    QColor color() const { return color_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void endDrag();

    std::shared_ptr<HomeSettingBloc> bloc_;
    QColor color_;
    bool dragging_ = false;
    double pressX_ = 0; // global x where the pointer went down
};

} // namespace mofan
