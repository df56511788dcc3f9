#pragma once
// The face of a modal dialog that fills the window but for a margin on every
// side and follows the window's size (full-window viewers). It paints the
// theme's surface colour, or nothing when the dialog brings its own face.
#include <QWidget>

namespace mofan {

class WindowFillingSurface : public QWidget {
    Q_OBJECT
public:
    WindowFillingSurface(int margin, bool paintsSurface, QWidget* parent = nullptr);

    int margin() const { return margin_; }
    // The modal barrier keeps only a minimum width of its own choosing, so
    // the size is asked for as the hint too.
    QSize sizeHint() const override { return wanted_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setWantedSize(QSize size);

    int margin_;
    bool paintsSurface_;
    QSize wanted_;
};

} // namespace mofan
