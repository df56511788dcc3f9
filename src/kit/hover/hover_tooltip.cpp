/*
 * Pointer entry arms a wait of kWaitMs on the shared Clock, and when it ends showBubble() puts a
 * label into the overlay layer. Leaving, or a press in the watched child tree, cancels the wait
 * and takes the bubble away. entry_ tells whether a bubble is open; enterEvent() and setMessage()
 * go by it. After a press the bubble stays away until the pointer has left and come back, as only
 * entry arms the wait.
 */
#include "kit/hover/hover_tooltip.h"

#include "core/clock/clock.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/theme/spacing_steps.h"

#include <QChildEvent>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace mofan {

namespace {
constexpr int kVerticalOffset = 24; // from the child's centre
constexpr QMargins kPadding(spaceStep::kSm, spaceStep::kXs, spaceStep::kSm, spaceStep::kXs);
}

HoverTooltip::HoverTooltip(const QString& message, QWidget* child, bool below, bool richText, QWidget* parent)
    : QWidget(parent), message_(message), below_(below), richText_(richText)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) {
        layout->addWidget(child);
        watchTree(child);
    }
}

HoverTooltip::~HoverTooltip()
{
    // The bubble lives in the overlay layer, not among this widget's children, so it would not go
    // with them.
    hideBubble();
}

void HoverTooltip::setMessage(const QString& message)
{
    if (message == message_)
        return;
    message_ = message;
    if (!entry_)
        return;
    hideBubble();
    if (!message_.isEmpty())
        showBubble();
}

QLabel* HoverTooltip::bubble() const
{
    return entry_ ? label_.data() : nullptr;
}

void HoverTooltip::watchTree(QWidget* widget)
{
    widget->installEventFilter(this);
    for (QWidget* w : widget->findChildren<QWidget*>())
        w->installEventFilter(this);
}

void HoverTooltip::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (message_.isEmpty() || entry_)
        return;
    wait_ = Clock::instance().singleShot(kWaitMs, [this] { showBubble(); });
}

void HoverTooltip::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    wait_.cancel();
    hideBubble();
}

bool HoverTooltip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        // Widgets added later are watched along with their own children; installing the filter
        // again on the same object does not make it run twice.
        auto* added = static_cast<QChildEvent*>(event)->child();
        if (added->isWidgetType())
            watchTree(static_cast<QWidget*>(added));
    } else if (event->type() == QEvent::MouseButtonPress) {
        wait_.cancel();
        hideBubble();
    }
    // The press is only observed and still reaches the child.
    return QWidget::eventFilter(watched, event);
}

void HoverTooltip::showBubble()
{
    if (!window() || !isVisible())
        return;
    // A window-sized entry that lets the pointer through; the bubble sits in it.
    auto* entry = new QWidget;
    entry->setAttribute(Qt::WA_TransparentForMouseEvents);
    entry->setObjectName(QStringLiteral("tooltipOverlay"));
    auto* label = new QLabel(entry);
    label->setObjectName(QStringLiteral("tooltip"));
    label->setTextFormat(richText_ ? Qt::RichText : Qt::PlainText);
    label->setText(message_);
    label->setMargin(0);
    label->setContentsMargins(kPadding);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, palette().color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, palette().color(QPalette::ToolTipText));
    label->setPalette(pal);
    OverlayLayer::of(this)->insert(entry);
    label->adjustSize();

    const QRect anchor(mapTo(window(), QPoint(0, 0)), size());
    const int centreY = anchor.center().y();
    // With the child's centre at y 119 and a label 20 px high, below gives 143 and above gives 119
    // - 24 - 20 = 75.
    int y = below_ ? centreY + kVerticalOffset : centreY - kVerticalOffset - label->height();
    int x = anchor.center().x() - label->width() / 2;
    // A label 80 px wide centred on x 10 would start at -30 and is moved to 0. The inner max()
    // covers a label larger than the entry, as std::clamp needs an upper bound no lower than the
    // lower one.
    x = std::clamp(x, 0, std::max(0, entry->width() - label->width()));
    y = std::clamp(y, 0, std::max(0, entry->height() - label->height()));
    label->move(x, y);
    label->show();
    entry_ = entry;
    label_ = label;
}

void HoverTooltip::hideBubble()
{
    if (entry_)
        if (auto* layer = OverlayLayer::of(entry_))
            layer->remove(entry_);
    entry_ = nullptr;
    label_ = nullptr;
}

} // namespace mofan
