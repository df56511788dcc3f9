#pragma once
// The one registry of open popovers, in the order they opened. It decides
// what Escape or a click outside closes: the newest popovers down to and
// including the newest barrier.
#include "kit/popover/overlay_entry_context.h"

#include <QPointer>
#include <QWidget>
#include <vector>

namespace mofan {

class Popover;

class PopoverManager {
public:
    struct PopoverEntry {
        QPointer<Popover> popover;
        QPointer<QWidget> overlayEntry;
        bool asBarrier = false;
        QString id;
    };

    static PopoverManager& instance();

    bool isEmpty() const { return entries_.empty(); }
    bool contains(const Popover* popover) const;
    std::size_t size() const { return entries_.size(); }
    // Stores the entry (replacing an older one of the same popover) and puts
    // the overlay entry into the overlay layer of the popover's window.
    void add(Popover* popover, QWidget* overlayEntry, bool asBarrier);
    // Drops the popover's entry and takes its overlay entry out; nothing when absent.
    void remove(const Popover* popover);
    // Drops the popover's entry but leaves its overlay entry shown; the caller
    // takes it down.
    void release(const Popover* popover);
    // Escape or a click outside: closes the newest entries, each with its
    // closing animation, down to and including the newest barrier.
    void dismissTopPopovers();

    std::vector<OverlayEntryContext> entryContexts() const;

private:
    PopoverManager() = default;
    std::vector<PopoverEntry> entries_;
    quint64 nextId_ = 1;
};

} // namespace mofan
