#pragma once
// Follows the width of the window a view stands in (not the view's own):
// the task page's bands and panel widths are the window's. It calls back when
// the window is resized or the view moves to another window.
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace mofan {

class WindowWidthWatch : public QObject {
public:
    WindowWidthWatch(QWidget* view, std::function<void()> onChange);
    ~WindowWidthWatch() override;

    int width() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QWidget* view_;
    QPointer<QWidget> window_;
    std::function<void()> onChange_;
};

} // namespace mofan
