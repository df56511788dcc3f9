#pragma once
// The application's own title bar: a 40-pixel row with screen-specific content
// on the left and the minimise, maximise/restore and close buttons on the right.
// Dragging the bar moves the window; a double click toggles maximise. A
// window of fixed size shows no maximise button.
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QToolButton;

namespace mofan {

class WindowTitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;

    explicit WindowTitleBar(const QList<QWidget*>& children = {}, QWidget* parent = nullptr);

    bool isMaximized() const { return maximized_; }
    QToolButton* minimizeButton() const { return minimize_; }
    QToolButton* maximizeButton() const { return maximize_; }
    QToolButton* restoreButton() const { return restore_; }
    QToolButton* closeButton() const { return close_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void attachToWindow();
    void setMaximized(bool maximized);
    bool windowCanResize() const;
    void toggleMaximized();
    void updateButtonColors();

    bool maximized_ = false;
    QPointer<QWidget> window_;
    QToolButton* minimize_ = nullptr;
    QToolButton* maximize_ = nullptr;
    QToolButton* restore_ = nullptr;
    QToolButton* close_ = nullptr;
    // A drag the bar carries out itself (no system move on this platform).
    bool dragging_ = false;
    QPoint dragFrom_;
    QPoint windowFrom_;
};

} // namespace mofan
