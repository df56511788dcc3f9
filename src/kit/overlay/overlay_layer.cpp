/*
 * Keeps a list of guarded pointers to floating widgets that are children of the window, and
 * watches that window through an event filter. insert() and remove() change the list, while the
 * filter resizes the entries with the window and raises them again when another child is added.
 */
#include "kit/overlay/overlay_layer.h"

#include <QEvent>
#include <QWidget>

namespace mofan {

OverlayLayer* OverlayLayer::of(QWidget* widget)
{
    if (!widget)
        return nullptr;
    QWidget* window = widget->window();
    if (auto* layer = window->findChild<OverlayLayer*>(QString(), Qt::FindDirectChildrenOnly))
        return layer;
    // The window owns the layer as a direct child, which is where the next lookup finds it.
    return new OverlayLayer(window);
}

OverlayLayer::OverlayLayer(QWidget* window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
}

QWidget* OverlayLayer::window() const
{
    return window_;
}

void OverlayLayer::insert(QWidget* entry)
{
    entry->setParent(window_);
    entry->setGeometry(window_->rect());
    entries_.append(entry);
    entry->show();
    // setParent() may already have raised the older entries through ChildAdded, before this one
    // was listed, so the new entry gets its place on top here.
    restack();
}

void OverlayLayer::remove(QWidget* entry)
{
    entries_.removeAll(entry);
    if (entry) {
        entry->hide();
        entry->deleteLater();
    }
}

QList<QWidget*> OverlayLayer::entries() const
{
    QList<QWidget*> out;
    for (const auto& entry : entries_)
        if (entry)
            out << entry.data();
    return out;
}

void OverlayLayer::restack()
{
    restacking_ = true;
    // Entries deleted elsewhere have left null pointers, which must go before raise() is called on
    // each.
    entries_.removeAll(nullptr);
    for (const auto& entry : entries_)
        entry->raise();
    restacking_ = false;
}

bool OverlayLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        if (event->type() == QEvent::Resize) {
            for (const auto& entry : entries_)
                if (entry)
                    entry->setGeometry(window_->rect());
        } else if (event->type() == QEvent::ChildAdded && !restacking_ && !entries_.isEmpty()) {
            // A page added later must not cover the floating entries.
            restack();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mofan
