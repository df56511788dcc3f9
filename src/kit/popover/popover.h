#pragma once
// A floating panel shown next to an anchor view, in the window's overlay
// layer. It opens on a click of the anchor, a secondary click, the pointer
// entering, or through a PopoverHandle; it fades in while sliding 5 px
// towards its place (200 ms) and fades out the same way. Every open popover is
// registered with PopoverManager, which decides what Escape and a click
// outside close. The first popover opened while none is open (the root) lays
// a transparent mask over the window that catches clicks outside.
#include "kit/popover/popover_anchor_link.h"
#include "kit/popover/popover_click_handler.h"
#include "kit/popover/popover_direction.h"
#include "kit/popover/popover_overlay_content.h"

#include <QMarginsF>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace mofan {

class ClockAnimation;
class PopoverHandle;

class Popover : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kAnimationMs = 200;

    struct Params {
        QWidget* child = nullptr; // the anchor
        PopoverHandle* handle = nullptr;
        QPointF offset {};
        QMarginsF windowPadding {};
        // Builds the panel each time the popover opens.
        std::function<QWidget*()> popupBuilder {};
        int triggerActions = PopoverTrigger::click;
        PopoverDirection direction = PopoverDirection::rightWithTopAligned;
        std::function<void()> onClose {};
        bool asBarrier = false;
        PopoverClickHandler clickHandler = PopoverClickHandler::listener;
        // Room around the panel for its decoration (a shadow); not part of its placement.
        QMargins panelDecorationMargins {};
    };

    explicit Popover(Params params, QWidget* parent = nullptr);
    ~Popover() override;

    void showPopover();
    // Closes this popover; nothing when it is not open.
    void hidePopover(bool animated = false, bool notify = true);
    // Closes (at once) when open, otherwise runs `open` (showPopover by default).
    void togglePopover(const std::function<void()>& open = {});

    bool isOpen() const;
    QWidget* child() const { return params_.child; }
    // The panel shown now, or nullptr.
    QWidget* panel() const;
    PopoverOverlayContent* overlayContent() const { return overlay_; }
    ClockAnimation& controller() const { return *controller_; }
    const std::shared_ptr<PopoverAnchorLink>& anchorLink() const { return anchorLink_; }
    const Params& params() const { return params_; }
    void setDirection(PopoverDirection direction);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class PopoverManager;
    void watchTree(QWidget* widget);
    void updateAnchorLink();
    void closeSilently();
    void dismiss();
    void notifyClosed();
    void discardOverlay();
    void retireOverlay();

    Params params_;
    std::unique_ptr<ClockAnimation> controller_;
    std::shared_ptr<PopoverAnchorLink> anchorLink_;
    QPointer<PopoverOverlayContent> overlay_;
    // Panels replaced by a reopening, fading out on their own.
    QList<QPointer<PopoverOverlayContent>> retiring_;
    // Whether the close the controller runs now ends with onClose.
    bool closingNotifies_ = true;
    Qt::MouseButton tapButton_ = Qt::NoButton;
    bool disposed_ = false;
};

} // namespace mofan
