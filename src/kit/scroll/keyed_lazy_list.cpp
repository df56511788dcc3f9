/*
 * Keeps a column of keyed entries laid out while holding widgets just for those that have been
 * seen. setEntries() carries widgets and heights over by key, and relayout() then builds, measures
 * and places what is in view; scrolling, resizing, showing and a changed size hint lead to
 * relayout() too. A row number indexes both slots_ and heights_, is the value in rows_ and the
 * member of shown_, so all four have to change together. relayout() works in rounds, since
 * measuring an entry can move the view and bring others in.
 */
#include "kit/scroll/keyed_lazy_list.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace mofan {

namespace {
constexpr int kKeyedLazyListScrollStep = 20;
// Upper bound on the rounds of one relayout(), so that entries whose size keeps changing cannot
// hold it in the loop for good.
constexpr int kKeyedLazyListRounds = 8;
} // namespace

KeyedLazyList::KeyedLazyList(Params params, QWidget* parent)
    : LazyScrollArea(kKeyedLazyListScrollStep, parent), params_(params)
{
    params_.maxColumnWidth = std::max(0, params_.maxColumnWidth);
    params_.sideMargin = std::max(0, params_.sideMargin);
    params_.topMargin = std::max(0, params_.topMargin);
    params_.spacing = std::max(0, params_.spacing);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

KeyedLazyList::~KeyedLazyList() = default;

void KeyedLazyList::setEntries(std::vector<Entry> entries)
{
    // The new slots are made beside the old ones, because slots_ and rows_ are still needed to
    // look up old widgets and to translate shown_.
    std::vector<Slot> next;
    next.reserve(entries.size());
    QHash<QString, int> nextRows;
    nextRows.reserve(qsizetype(entries.size()));
    for (Entry& entry : entries) {
        // Tested before the key is moved out of the entry. Keys a, b, a give row 0 for a and row 1
        // for b.
        if (nextRows.contains(entry.key))
            continue;
        Slot slot;
        slot.key = std::move(entry.key);
        slot.build = std::move(entry.build);
        slot.estimatedHeight = std::max(0, entry.estimatedHeight);
        slot.height = slot.estimatedHeight;
        if (const auto old = rows_.constFind(slot.key); old != rows_.cend()) {
            Slot& kept = slots_[std::size_t(*old)];
            // Taking the widget leaves null in the old slot, which is how the deletion loop below
            // tells a kept entry from one that left. The old height is taken even if it was still
            // an estimate.
            slot.widget = std::exchange(kept.widget, nullptr);
            slot.height = kept.height;
            slot.measured = kept.measured;
        }
        nextRows.insert(slot.key, int(next.size()));
        next.push_back(std::move(slot));
    }

    std::set<int> nextShown;
    // Shown rows are renumbered by key: with two entries put in at the top, rows 3 and 4 become 5
    // and 6. Without this, relayout() would not know that a widget moved out of view is still
    // visible and has to be hidden.
    for (int row : shown_) {
        const auto moved = nextRows.constFind(slots_[std::size_t(row)].key);
        if (moved != nextRows.cend() && next[std::size_t(*moved)].widget)
            nextShown.insert(*moved);
    }
    // What left the list goes from the event loop: it may be the sender of
    // the change that removed it.
    for (Slot& gone : slots_) {
        if (gone.widget) {
            // Hidden at once, as the deletion waits for the event loop and the widget would stay
            // on screen until then.
            gone.widget->hide();
            gone.widget->deleteLater();
        }
    }

    slots_ = std::move(next);
    rows_ = std::move(nextRows);
    shown_ = std::move(nextShown);
    // Each stored height includes the spacing after its row, so before(row) gives the row's start
    // without the top margin. With heights 40 and 60, spacing 8 and top margin 10, row 1 begins at
    // 10 + 48 = 58.
    heights_.reset(int(slots_.size()), 0);
    for (std::size_t row = 0; row < slots_.size(); ++row)
        heights_.set(int(row), slots_[row].height + params_.spacing);
    relayout();
}

QStringList KeyedLazyList::keys() const
{
    QStringList keys;
    keys.reserve(qsizetype(slots_.size()));
    for (const Slot& slot : slots_)
        keys.append(slot.key);
    return keys;
}

QWidget* KeyedLazyList::entryWidget(const QString& key) const
{
    const auto row = rows_.constFind(key);
    return row == rows_.cend() ? nullptr : slots_[std::size_t(*row)].widget;
}

int KeyedLazyList::builtCount() const
{
    return int(std::count_if(slots_.begin(), slots_.end(), [](const Slot& slot) { return slot.widget != nullptr; }));
}

long long KeyedLazyList::entryTop(const QString& key) const
{
    const auto row = rows_.constFind(key);
    return row == rows_.cend() ? -1 : params_.topMargin + heights_.before(*row);
}

long long KeyedLazyList::contentHeight() const
{
    // The last entry has no spacing after it, so one spacing is taken off again; an empty list is
    // as high as its top margin.
    return params_.topMargin + std::max<long long>(0, heights_.total() - (slots_.empty() ? 0 : params_.spacing));
}

int KeyedLazyList::columnWidth() const
{
    // Stays at least 1 when the margins take up the whole viewport. A viewport of 800 with side
    // margins of 20 leaves 760, which a maximum of 600 cuts to 600.
    const int available = std::max(1, viewport()->width() - 2 * params_.sideMargin);
    return params_.maxColumnWidth > 0 ? std::min(available, params_.maxColumnWidth) : available;
}

int KeyedLazyList::measure(QWidget* widget) const
{
    const int width = columnWidth();
    const int wanted = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. A plain QWidget without a layout hints a height of -1, which is raised to its
    // minimum height.
    return std::clamp(wanted, widget->minimumHeight(), std::max(widget->minimumHeight(), widget->maximumHeight()));
}

void KeyedLazyList::setRowHeight(int row, int height)
{
    Slot& slot = slots_[std::size_t(row)];
    slot.height = std::max(0, height);
    slot.measured = true;
    heights_.set(row, slot.height + params_.spacing);
}

void KeyedLazyList::relayout()
{
    // Building a widget or changing the scroll bar can call back into this method. Such a call
    // just leaves a mark, and the running loop makes another round for it.
    if (relayingOut_) {
        relayoutAgain_ = true;
        return;
    }
    relayingOut_ = true;
    QScrollBar* bar = verticalScrollBar();
    // Each round builds and measures what came into view; a round that moves
    // the view goes again. Entries measured once are not measured again, so
    // a few rounds settle it.
    for (int round = 0; round < kKeyedLazyListRounds; ++round) {
        relayoutAgain_ = false;
        // Read again in each round, since a scroll bar that appears or goes changes the viewport's
        // width.
        const int width = columnWidth();
        if (width != measuredWidth_) {
            // Another width wraps differently: each entry is measured again as it shows.
            measuredWidth_ = width;
            for (Slot& slot : slots_)
                slot.measured = false;
        }
        // A list at its end stays there as entries grow or come in.
        const bool atEnd = params_.stayAtEnd && bar->value() >= bar->maximum() && bar->maximum() > 0;
        // Corrections for entries above the view gather in this copy and reach the bar after its
        // range is updated. An entry that begins above the view and grows from 40 to 100 moves an
        // offset of 500 to 560.
        long long offset = bar->value();
        const int viewportHeight = viewport()->height();
        const int count = int(slots_.size());
        const int top = params_.topMargin;
        std::set<int> visible;
        for (int row = count == 0 ? 0 : heights_.rowAt(std::max<long long>(0, offset - top));
             row < count && top + heights_.before(row) < offset + viewportHeight; ++row) {
            Slot& slot = slots_[std::size_t(row)];
            if (!slot.widget) {
                slot.widget = slot.build ? slot.build() : nullptr;
                if (!slot.widget)
                    slot.widget = new QWidget;
                // An explicit hide keeps the widget from appearing together with the viewport
                // before it is measured and placed.
                slot.widget->hide();
                slot.widget->setParent(viewport());
            }
            // Coming back into view it may have changed while hidden.
            if (!slot.measured || !shown_.contains(row)) {
                const int before = slot.height;
                // Given the column's width first, so that a size hint depending on the widget's
                // present width is asked at the right one.
                slot.widget->resize(width, std::max(1, slot.height));
                setRowHeight(row, measure(slot.widget));
                // An entry that begins above the view keeps what follows it in place.
                if (top + heights_.before(row) < offset)
                    offset += slot.height - before;
            }
            visible.insert(row);
        }
        // Must come before the bar is moved, as setValue() clamps to the range; a list that was at
        // its end goes to the new maximum.
        updateRange();
        if (atEnd)
            offset = bar->maximum();
        offset = std::clamp<long long>(offset, 0, bar->maximum());
        if (offset != bar->value()) {
            bar->setValue(int(offset));
            // Nothing is placed yet: at the new offset other rows may be in view, so the round
            // starts over.
            continue;
        }
        // shown_ still holds the rows of the previous layout here. Those out of view are hidden
        // and not deleted, which keeps their state.
        for (int row : shown_)
            if (!visible.contains(row) && row < count && slots_[std::size_t(row)].widget)
                slots_[std::size_t(row)].widget->hide();
        const int left = (viewport()->width() - width) / 2;
        for (int row : visible) {
            QWidget* widget = slots_[std::size_t(row)].widget;
            widget->setGeometry(left, int(top + heights_.before(row) - offset), width, slots_[std::size_t(row)].height);
            if (widget->isHidden())
                widget->show();
        }
        shown_ = std::move(visible);
        if (!relayoutAgain_)
            break;
    }
    relayingOut_ = false;
}

void KeyedLazyList::updateRange()
{
    // Worked out in 64 bits and capped before the cast, as the bar takes an int.
    const long long maximum = std::max<long long>(0, contentHeight() - viewport()->height());
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, int(std::min<long long>(maximum, QWIDGETSIZE_MAX)));
}

QSize KeyedLazyList::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int height = int(std::min<long long>(contentHeight(), QWIDGETSIZE_MAX)) + margins.top() + margins.bottom();
    return {LazyScrollArea::sizeHint().width(), height};
}

QSize KeyedLazyList::minimumSizeHint() const
{
    return {0, 0};
}

bool KeyedLazyList::viewportEvent(QEvent* event)
{
    // A shown entry whose wanted size changed (text laid out at its width,
    // a part added, the theme) is measured again.
    if (event->type() == QEvent::LayoutRequest && !relayingOut_) {
        // Hidden entries need no mark, because relayout() measures a row again when it comes back
        // into view.
        for (int row : shown_)
            slots_[std::size_t(row)].measured = false;
        relayout();
    }
    return LazyScrollArea::viewportEvent(event);
}

} // namespace mofan
