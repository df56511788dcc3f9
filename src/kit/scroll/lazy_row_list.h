#pragma once
// A vertical list of many rows that makes a row's widget only when the row
// scrolls into view, measures it at the list's width and lets rows far out of
// view go again, so a list of 20,000 rows opens as fast as one of 20. A row
// not measured yet counts as the estimated height, so the scroll range grows
// or shrinks a little as rows are first seen. The list wants the height of
// its rows as far as they are known; a caller caps it with a maximum height.
#include "kit/scroll/lazy_scroll_area.h"
#include "kit/scroll/row_heights.h"

#include <functional>
#include <map>

namespace mofan {

class LazyRowList : public LazyScrollArea {
    Q_OBJECT
public:
    struct Params {
        int rowCount = 0;
        // Makes the widget of one row; the list owns it.
        std::function<QWidget*(int row)> buildRow {};
        int estimatedRowHeight = 20;
        int rowSpacing = 0;
    };

    // Rows kept built beyond the visible ones, on each side.
    static constexpr int kKeptRows = 40;

    explicit LazyRowList(Params params, QWidget* parent = nullptr);
    ~LazyRowList() override;

    int rowCount() const { return params_.rowCount; }
    // The widget of a row while it is built, else null.
    QWidget* rowWidget(int row) const;
    int builtRowCount() const { return int(built_.size()); }
    // Builds the rows up to `row` as needed and brings it into view.
    void scrollToRow(int row);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    int rowHeightOf(QWidget* row) const;
    void relayout() override;
    void updateRange();

    Params params_;
    RowHeights heights_;
    std::vector<bool> measured_;
    int measuredWidth_ = -1;
    std::map<int, QWidget*> built_;
    bool relayingOut_ = false;
};

} // namespace mofan
