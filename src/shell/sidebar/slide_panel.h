#pragma once
// The wrapper around the sidebar, given the frame's duration (seconds, kept
// in whole milliseconds: 0.35 at rest, 0.03 while dragging). It shows its
// child moved by an offset that the frame keeps at zero: the sidebar stays in
// place, and its width changes come from the frame's own layout.
#include <QPointF>
#include <QWidget>

namespace mofan {

class SlidePanel : public QWidget {
    Q_OBJECT
public:
    SlidePanel(QWidget* child, double durationSeconds, QWidget* parent = nullptr);
    ~SlidePanel() override;

    qint64 durationMs() const { return durationMs_; }
    void setDuration(double seconds);
    QWidget* child() const { return child_; }
    QPointF offset() const { return offset_; }
    // Replaces the child (the sidebar, built once the frame has its profile).
    void setChild(QWidget* child);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QWidget* child_ = nullptr;
    qint64 durationMs_ = 0;
    QPointF offset_;
};

} // namespace mofan
