#pragma once
// A vertical list of keyed entries that makes an entry's widget only when the
// entry scrolls into view and then keeps it for as long as its key stays in
// the list, so a long conversation opens as fast as a short one and a built
// entry keeps its state however the list scrolls or changes. An entry not
// built yet counts as its estimated height; the scroll range grows or shrinks
// a little as entries are first seen; an entry measured anew above the view
// keeps what follows it in place, and a list scrolled to its end stays at its
// end as entries grow or come in (unless told not to). Entries lie in a column centred in the
// list, at most maxColumnWidth wide. Entries that leave the list are deleted
// later from the event loop, so an entry may remove itself from its own
// handler.
#include "kit/scroll/lazy_scroll_area.h"
#include "kit/scroll/row_heights.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <set>
#include <vector>

namespace mofan {

class KeyedLazyList : public LazyScrollArea {
    Q_OBJECT
public:
    struct Entry {
        QString key;
        // Makes the entry's widget; the list owns it.
        std::function<QWidget*()> build;
        int estimatedHeight = 40;
    };
    struct Params {
        // 0: the whole width.
        int maxColumnWidth = 0;
        // Kept free on each side of the column, and above the first entry.
        int sideMargin = 0;
        int topMargin = 0;
        // Between two entries.
        int spacing = 0;
        // A list scrolled to its end follows entries that grow or come in;
        // off, the view stays where it is.
        bool stayAtEnd = true;
    };

    explicit KeyedLazyList(Params params, QWidget* parent = nullptr);
    ~KeyedLazyList() override;

    // The entries in order. An entry whose key was listed before keeps its
    // widget and height; a repeated key keeps only its first entry.
    void setEntries(std::vector<Entry> entries);

    int entryCount() const { return int(slots_.size()); }
    QStringList keys() const;
    // The entry's widget while it is built, else null.
    QWidget* entryWidget(const QString& key) const;
    int builtCount() const;
    // Where the entry begins in the list's content, -1 for an unknown key.
    long long entryTop(const QString& key) const;
    // The content's height as far as it is known.
    long long contentHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    struct Slot {
        QString key;
        std::function<QWidget*()> build;
        int estimatedHeight = 0;
        QWidget* widget = nullptr;
        int height = 0;
        bool measured = false;
    };

    int columnWidth() const;
    int measure(QWidget* widget) const;
    void setRowHeight(int row, int height);
    void relayout() override;
    void updateRange();

    Params params_;
    std::vector<Slot> slots_;
    QHash<QString, int> rows_;
    RowHeights heights_;
    // The rows shown after the last layout.
    std::set<int> shown_;
    int measuredWidth_ = -1;
    bool relayingOut_ = false;
    bool relayoutAgain_ = false;
};

} // namespace mofan
