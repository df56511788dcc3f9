/*
 * Hosts a panel inside a frame that is faded by an opacity effect and moved by a short slide.
 * relayout computes the resting rectangle from the delegate and stores it, setProgress stores the
 * animation value, and both end in place, which combines the two into the frame's geometry, so
 * either can change without the other. Escape and a click outside the frame both go to the
 * manager, which decides what closes.
 */
#include "kit/popover/popover_overlay_content.h"

#include "kit/animation/clock_animation.h"
#include "kit/popover/popover.h"
#include "kit/popover/popover_manager.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace mofan {

PopoverOverlayContent::PopoverOverlayContent(Popover* popover, bool isRoot, QWidget* panel,
                                             PopoverLayoutDelegate delegate, QMargins decorationMargins)
    : popover_(popover), isRoot_(isRoot), panel_(panel), delegate_(std::move(delegate)),
      decorationMargins_(decorationMargins)
{
    setObjectName(QStringLiteral("popoverOverlay"));
    frame_ = new QWidget(this);
    frame_->setObjectName(QStringLiteral("popoverPanelFrame"));
    frame_->setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QVBoxLayout(frame_);
    layout->setContentsMargins(decorationMargins_);
    layout->setSpacing(0);
    if (panel_) {
        layout->addWidget(panel_);
        // Lets eventFilter see the panel's layout requests, so the frame is sized again when its
        // content changes.
        panel_->installEventFilter(this);
    }
    fade_ = new QGraphicsOpacityEffect(frame_);
    frame_->setGraphicsEffect(fade_);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [] { PopoverManager::instance().dismissTopPopovers(); });
    // Comes last because it uses the frame and the effect made above.
    setProgress(0);
}

PopoverOverlayContent::~PopoverOverlayContent() = default;

QRect PopoverOverlayContent::panelGeometry() const
{
    return frame_->geometry().marginsRemoved(decorationMargins_);
}

void PopoverOverlayContent::setDelegate(PopoverLayoutDelegate delegate)
{
    const bool changed = delegate.shouldRelayout(delegate_);
    delegate_ = std::move(delegate);
    if (changed)
        relayout();
}

void PopoverOverlayContent::relayout()
{
    if (!panel_)
        return;
    const QSizeF overlay(size());
    const QSizeF max = delegate_.maxPanelSize(overlay);
    const QSize hint = panel_->sizeHint().expandedTo(panel_->minimumSizeHint());
    double w = std::min<double>(hint.width(), max.width());
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    w = std::clamp<double>(w, panel_->minimumWidth(), std::max(panel_->minimumWidth(), panel_->maximumWidth()));
    // The overlay's limit beats the panel's minimum: hint 150, minimum 200 and limit 180 give 150,
    // then 200, then 180.
    w = std::min(w, max.width());
    // Height follows from the final width, so wrapped content is measured at the width it gets.
    double h = panel_->hasHeightForWidth() ? panel_->heightForWidth(int(w)) : hint.height();
    h = std::clamp<double>(h, panel_->minimumHeight(), std::max(panel_->minimumHeight(), panel_->maximumHeight()));
    h = std::min(h, max.height());
    const QSizeF panelSize(w, h);
    placed_ = QRectF(delegate_.panelPosition(overlay, panelSize), panelSize);
    place();
}

void PopoverOverlayContent::setProgress(double value)
{
    progress_ = value;
    opacity_ = ClockAnimation::easeInOut().valueForProgress(value);
    fade_->setOpacity(opacity_);
    // At full opacity the effect is switched off, so the panel paints directly rather than through
    // an off-screen pixmap.
    fade_->setEnabled(opacity_ < 1.0);
    place();
}

void PopoverOverlayContent::place()
{
    // The slide follows the raw progress while the opacity is eased: at 0.4, a panel below sits 5
    // x 0.6 = 3 px above its place.
    const QPointF slide = popoverSlideStart(delegate_.direction()) * (1.0 - progress_);
    const QRect panelRect = placed_.translated(slide).toRect();
    frame_->setGeometry(panelRect.marginsAdded(decorationMargins_));
    if (!isRoot_) {
        // Without the mask only the panel takes the pointer; clicks elsewhere
        // reach what lies below.
        setMask(QRegion(frame_->geometry()));
    }
}

void PopoverOverlayContent::focusPanel()
{
    frame_->setFocus(Qt::PopupFocusReason);
}

void PopoverOverlayContent::fadeOut(double from, std::function<void()> done)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without focus inside, the Escape shortcut, limited to this widget and its children, no
    // longer fires from here.
    if (isAncestorOf(QApplication::focusWidget()))
        QApplication::focusWidget()->clearFocus();
    fadeOut_ = std::make_unique<ClockAnimation>(Popover::kAnimationMs);
    fadeOut_->setValue(from);
    fadeOut_->setOnTick([this] { setProgress(fadeOut_->value()); });
    fadeOut_->reverse(std::move(done));
}

void PopoverOverlayContent::mousePressEvent(QMouseEvent* event)
{
    // Presses the panel ignores bubble up to here too; the geometry test keeps them from counting
    // as outside.
    if (isRoot_ && !frame_->geometry().contains(event->position().toPoint())) {
        maskPressed_ = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void PopoverOverlayContent::mouseReleaseEvent(QMouseEvent* event)
{
    // Dismissal waits for the release, and only of a press that began outside the frame.
    if (maskPressed_) {
        maskPressed_ = false;
        event->accept();
        PopoverManager::instance().dismissTopPopovers();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PopoverOverlayContent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool PopoverOverlayContent::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel_ && event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::eventFilter(watched, event);
}

} // namespace mofan
