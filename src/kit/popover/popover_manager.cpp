/*
 * Keeps open popovers in a vector whose back is the newest, and moves their overlay widgets in and
 * out of the overlay layer along with the entries. Entries hold QPointers, so a popover or widget
 * destroyed elsewhere reads as null, and the removal paths check for that.
 */
#include "kit/popover/popover_manager.h"

#include "kit/overlay/overlay_layer.h"
#include "kit/popover/popover.h"

#include <algorithm>

namespace mofan {

PopoverManager& PopoverManager::instance()
{
    static PopoverManager manager;
    return manager;
}

bool PopoverManager::contains(const Popover* popover) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const PopoverEntry& e) { return e.popover == popover; });
}

void PopoverManager::add(Popover* popover, QWidget* overlayEntry, bool asBarrier)
{
    PopoverEntry entry{popover, overlayEntry, asBarrier, QString::number(nextId_++)};
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const PopoverEntry& e) { return e.popover == popover; });
    if (it != entries_.end()) {
        // A popover added again keeps its place in the order but takes a new id; its former widget
        // leaves the layer unless it is the same one.
        if (it->overlayEntry && it->overlayEntry != overlayEntry)
            if (auto* layer = OverlayLayer::of(it->overlayEntry))
                layer->remove(it->overlayEntry);
        *it = entry;
    } else {
        entries_.push_back(entry);
    }
    OverlayLayer::of(popover)->insert(overlayEntry);
}

void PopoverManager::remove(const Popover* popover)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const PopoverEntry& e) { return e.popover == popover; });
    if (it == entries_.end())
        return;
    // Copied first, because erasing the entry invalidates the iterator.
    QPointer<QWidget> overlay = it->overlayEntry;
    entries_.erase(it);
    if (overlay)
        if (auto* layer = OverlayLayer::of(overlay))
            layer->remove(overlay);
}

void PopoverManager::release(const Popover* popover)
{
    std::erase_if(entries_, [&](const PopoverEntry& e) { return e.popover == popover; });
}

void PopoverManager::dismissTopPopovers()
{
    while (!entries_.empty()) {
        PopoverEntry top = entries_.back();
        // Popped before dismissing, so each round shortens the list itself rather than relying on
        // dismiss.
        entries_.pop_back();
        if (top.popover) {
            top.popover->dismiss();
        } else if (top.overlayEntry) {
            if (auto* layer = OverlayLayer::of(top.overlayEntry))
                layer->remove(top.overlayEntry);
        }
        // With barrier A, barrier B and plain C opened in that order, this closes C and B and
        // leaves A.
        if (top.asBarrier)
            break;
    }
}

std::vector<OverlayEntryContext> PopoverManager::entryContexts() const
{
    std::vector<OverlayEntryContext> out;
    for (const auto& e : entries_)
        out.push_back({e.id, e.asBarrier, {}});
    return out;
}

} // namespace mofan
