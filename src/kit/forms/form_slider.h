#pragma once
// A horizontal slider for a form that scrolls: the wheel moves it only once
// it has the focus (a click or Tab), so scrolling the form past it never
// changes its value; the wheel goes on to the form instead.
#include <QSlider>
#include <QWheelEvent>

namespace mofan {

class FormSlider final : public QSlider {
public:
    explicit FormSlider(QWidget* parent = nullptr) : QSlider(Qt::Horizontal, parent)
    {
        setFocusPolicy(Qt::StrongFocus); // the wheel gives no focus either
    }

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        if (hasFocus())
            QSlider::wheelEvent(event);
        else
            event->ignore();
    }
};

} // namespace mofan
