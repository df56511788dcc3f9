#pragma once
// What a popover puts into the overlay layer: for a root popover a
// transparent mask over the whole window (a click on it dismisses), then the
// animated panel placed by the layout delegate. Escape inside dismisses.
#include "kit/popover/popover_layout_delegate.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QGraphicsOpacityEffect;

namespace mofan {

class ClockAnimation;
class Popover;

class PopoverOverlayContent : public QWidget {
    Q_OBJECT
public:
    PopoverOverlayContent(Popover* popover, bool isRoot, QWidget* panel, PopoverLayoutDelegate delegate,
                          QMargins decorationMargins);
    ~PopoverOverlayContent() override;

    bool isRoot() const { return isRoot_; }
    bool hasMask() const { return isRoot_; }
    QWidget* panel() const { return panel_; }
    // The panel's frame as placed now (after the slide), in window coordinates.
    QRect panelGeometry() const;
    double panelOpacity() const { return opacity_; }

    void setDelegate(PopoverLayoutDelegate delegate);
    void relayout();
    // The controller's value: 0 closed, 1 open.
    void setProgress(double value);
    void focusPanel();
    // Fades out from `from` to closed on an animation of its own (the
    // popover's controller already drives the panel that replaces this one),
    // then runs `done`. Meanwhile it takes neither the pointer nor the keys.
    void fadeOut(double from, std::function<void()> done);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<Popover> popover_;
    bool isRoot_;
    QWidget* frame_ = nullptr; // animated wrapper around the panel
    QPointer<QWidget> panel_;
    QGraphicsOpacityEffect* fade_ = nullptr;
    PopoverLayoutDelegate delegate_;
    QMargins decorationMargins_;
    QRectF placed_; // the panel's rectangle without the slide
    double progress_ = 0;
    double opacity_ = 0;
    bool maskPressed_ = false;
    std::unique_ptr<ClockAnimation> fadeOut_;
};

} // namespace mofan
