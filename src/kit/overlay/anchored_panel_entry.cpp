/*
 * Floats a panel over a window inside an entry widget that fills the window's overlay layer.
 * show() creates the entry, inserts it and calls place(), which works out the panel's rectangle
 * from the anchor; later changes of the anchor, the panel's layout or the entry's size lead back
 * to place(). Presses arrive by two paths: the entry's own mouse handlers serve the dismiss layer,
 * and an application-wide event filter serves onPressOutside.
 */
#include "kit/overlay/anchored_panel_entry.h"

#include "kit/animation/clock_animation.h"
#include "kit/overlay/overlay_layer.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace mofan {

AnchoredPanelEntry* AnchoredPanelEntry::show(Params params)
{
    OverlayLayer* layer = OverlayLayer::of(params.anchor);
    // The entry would have owned the panel, so a panel that cannot be shown is deleted here; after
    // a null result the caller must not touch it.
    if (!layer || !params.panel) {
        delete params.panel;
        return nullptr;
    }
    auto* entry = new AnchoredPanelEntry(std::move(params));
    layer->insert(entry);
    // Comes after insert(), which sets the parent: without a parent place() returns early.
    entry->place();
    if (entry->params_.takeFocus)
        entry->setFocus(Qt::PopupFocusReason);
    return entry;
}

// anchor_ is read from params_, not from the moved-from argument, so params_ must stay declared
// before it.
AnchoredPanelEntry::AnchoredPanelEntry(Params params) : params_(std::move(params)), anchor_(params_.anchor)
{
    setObjectName(QStringLiteral("anchoredPanelEntry"));
    params_.panel->setParent(this);
    params_.panel->show();
    if (params_.takeFocus)
        setFocusPolicy(Qt::StrongFocus);
    if (anchor_)
        anchor_->installEventFilter(this);
    params_.panel->installEventFilter(this);
    if (params_.onPressOutside)
        qApp->installEventFilter(this);
    if (params_.fadeInMs > 0) {
        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0);
        setGraphicsEffect(effect);
        fade_ = std::make_unique<ClockAnimation>(params_.fadeInMs);
        fade_->setOnTick([this, effect, curve = ClockAnimation::easeOut()] {
            effect->setOpacity(curve.valueForProgress(fade_->value()));
        });
        // Taking the effect off also deletes it, and from then on the entry paints directly.
        fade_->forward([this] { setGraphicsEffect(nullptr); });
    }
}

AnchoredPanelEntry::~AnchoredPanelEntry() = default;

void AnchoredPanelEntry::paintEvent(QPaintEvent*)
{
    if (hasDismissLayer() && params_.barrier.isValid())
        QPainter(this).fillRect(rect(), params_.barrier);
}

void AnchoredPanelEntry::remove()
{
    if (removed_)
        return;
    // The entry lives on until the event loop deletes it; meanwhile the flag stops a second
    // remove(), place() and onPressOutside.
    removed_ = true;
    qApp->removeEventFilter(this);
    if (anchor_)
        anchor_->removeEventFilter(this);
    if (auto* layer = OverlayLayer::of(this); layer && parentWidget())
        layer->remove(this);
    else
        deleteLater();
}

void AnchoredPanelEntry::place()
{
    QWidget* panel = params_.panel;
    if (removed_ || !panel || !anchor_ || !parentWidget())
        return;
    // Brings the anchor's corner into the entry's own coordinates. An anchor at (100, 40), an
    // entry at (0, 0) and an offset of (0, 44) put the panel at (100, 84).
    const QPoint anchorTopLeft = anchor_->mapTo(parentWidget(), QPoint(0, 0)) - pos();
    const int width = params_.width.value_or(anchor_->width());
    const int height = params_.height.value_or(panel->hasHeightForWidth() ? panel->heightForWidth(width)
                                                                         : panel->sizeHint().height());
    panel->setGeometry(QRect(anchorTopLeft + params_.offset, QSize(width, height)));
    // The mask cuts the entry down to the panel and its margins, so that presses elsewhere reach
    // the page.
    if (!hasDismissLayer())
        setMask(QRegion(panel->geometry().marginsAdded(params_.decorationMargins)));
}

void AnchoredPanelEntry::setOffset(QPoint offset)
{
    params_.offset = offset;
    place();
}

void AnchoredPanelEntry::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void AnchoredPanelEntry::mousePressEvent(QMouseEvent* event)
{
    // A press that the panel ignores climbs up to the entry; accepting it keeps it from going on
    // to the window.
    event->accept();
    if (hasDismissLayer() && !params_.panel->geometry().contains(event->position().toPoint()))
        params_.onDismiss();
}

void AnchoredPanelEntry::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void AnchoredPanelEntry::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && hasDismissLayer()) {
        params_.onDismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool AnchoredPanelEntry::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // A filter on qApp sees the events of objects that are not widgets too, so isWidgetType() has
    // to come before the cast.
    if (type == QEvent::MouseButtonPress && params_.onPressOutside && !removed_ && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const auto within = [widget](const QWidget* area) {
            return area && (widget == area || area->isAncestorOf(widget));
        };
        if (!within(params_.panel) && !within(anchor_))
            params_.onPressOutside();
        return QWidget::eventFilter(watched, event);
    }
    if (watched == anchor_ && (type == QEvent::Move || type == QEvent::Resize))
        place();
    else if (watched == params_.panel && type == QEvent::LayoutRequest && !params_.height)
        place();
    return QWidget::eventFilter(watched, event);
}

} // namespace mofan
