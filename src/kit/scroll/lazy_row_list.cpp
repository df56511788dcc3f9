/*
 * Lays out numbered rows, building widgets for those in view and a margin around them. relayout(),
 * reached from the base class's events, scrollToRow() and size changes, walks down from the row at
 * the scroll offset, measuring each new row into heights_ before it decides whether the next one
 * still shows. It then deletes far rows, places the rest and updates the range. built_ owns no
 * state beyond the widgets, so a row that scrolls far away and back is built afresh.
 */
#include "kit/scroll/lazy_row_list.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace mofan {

namespace {
constexpr int kLazyRowListScrollStep = 20;
} // namespace

LazyRowList::LazyRowList(Params params, QWidget* parent)
    : LazyScrollArea(kLazyRowListScrollStep, parent), params_(std::move(params))
{
    params_.rowCount = std::max(0, params_.rowCount);
    // With an estimate of 0 and no spacing, rows not yet seen would add nothing to the scroll
    // range.
    params_.estimatedRowHeight = std::max(1, params_.estimatedRowHeight);
    heights_.reset(params_.rowCount, params_.estimatedRowHeight + params_.rowSpacing);
    measured_.assign(std::size_t(params_.rowCount), false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

LazyRowList::~LazyRowList() = default;

QWidget* LazyRowList::rowWidget(int row) const
{
    const auto it = built_.find(row);
    return it == built_.end() ? nullptr : it->second;
}

int LazyRowList::rowHeightOf(QWidget* row) const
{
    const int width = viewport()->width();
    const int height = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
    // Includes the spacing after the row, as all values in heights_ do: a row 24 high with spacing
    // 4 counts as 28, and relayout() takes the 4 off again when it places the widget.
    return std::max(1, height) + params_.rowSpacing;
}

void LazyRowList::relayout()
{
    if (relayingOut_ || params_.rowCount == 0)
        return;
    relayingOut_ = true;
    const int width = viewport()->width();
    if (width != measuredWidth_) {
        // Another width wraps differently: every row is measured again as it shows.
        measuredWidth_ = width;
        heights_.reset(params_.rowCount, params_.estimatedRowHeight + params_.rowSpacing);
        measured_.assign(std::size_t(params_.rowCount), false);
    }
    const int offset = verticalScrollBar()->value();
    const int viewportHeight = viewport()->height();
    // With rows of 20, an offset of 50 and a viewport of 60, the first row is 2 and the loop ends
    // after row 5, whose top lies at 50 in the view.
    const int first = heights_.rowAt(offset);
    int row = first;
    // Builds and measures the rows that show, then places them.
    while (row < params_.rowCount && heights_.before(row) - offset < viewportHeight) {
        // A reference into the map, so the widget built below is stored by assigning to it.
        QWidget*& widget = built_[row];
        if (!widget) {
            widget = params_.buildRow ? params_.buildRow(row) : nullptr;
            if (!widget)
                widget = new QWidget;
            widget->setParent(viewport());
        }
        // Has to happen before the loop tests the next row, whose top depends on this height.
        if (!measured_[std::size_t(row)]) {
            heights_.set(row, rowHeightOf(widget));
            measured_[std::size_t(row)] = true;
        }
        ++row;
    }
    const int last = row - 1;
    for (auto it = built_.begin(); it != built_.end();) {
        // With rows 100 to 120 in view, rows 60 to 160 stay built; those outside the view are
        // hidden further down.
        if (it->first < first - kKeptRows || it->first > last + kKeptRows) {
            delete it->second;
            it = built_.erase(it);
            continue;
        }
        QWidget* widget = it->second;
        const int top = int(heights_.before(it->first) - offset);
        widget->setGeometry(0, top, width, heights_.height(it->first) - params_.rowSpacing);
        widget->setVisible(it->first >= first && it->first <= last);
        ++it;
    }
    updateRange();
    relayingOut_ = false;
}

void LazyRowList::updateRange()
{
    const int maximum = int(std::max<long long>(0, heights_.total() - params_.rowSpacing - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, maximum);
    // The size hint follows the known heights, so the parent's layout is told to ask for it again.
    updateGeometry();
}

void LazyRowList::scrollToRow(int row)
{
    if (row < 0 || row >= params_.rowCount)
        return;
    // Rows measured on the way change the row's top and the range a little:
    // the move is made again until it lands.
    for (int round = 0; round < 4; ++round) {
        relayout();
        // A row near the end cannot reach the top of the view: with content of 1000 and a viewport
        // of 300, a row at 900 gives 700.
        const int target = int(std::min<long long>(heights_.before(row), verticalScrollBar()->maximum()));
        if (verticalScrollBar()->value() == target && round > 0)
            break;
        verticalScrollBar()->setValue(target);
    }
}

QSize LazyRowList::sizeHint() const
{
    const long long content = std::max<long long>(0, heights_.total() - params_.rowSpacing);
    const QMargins margins = contentsMargins();
    const int height = int(std::min<long long>(content, QWIDGETSIZE_MAX)) + margins.top() + margins.bottom();
    return {LazyScrollArea::sizeHint().width(), height};
}

QSize LazyRowList::minimumSizeHint() const
{
    return {0, 0};
}

bool LazyRowList::viewportEvent(QEvent* event)
{
    // A built row that changes its wanted size (a new font, the theme) is
    // measured again; the others keep what they had.
    if (event->type() == QEvent::LayoutRequest && !relayingOut_) {
        // Goes over the hidden kept rows as well, since relayout() skips rows already marked as
        // measured.
        for (const auto& [row, widget] : built_) {
            heights_.set(row, rowHeightOf(widget));
            measured_[std::size_t(row)] = true;
        }
        relayout();
    }
    return LazyScrollArea::viewportEvent(event);
}

} // namespace mofan
