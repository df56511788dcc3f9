/*
 * Places equal tiles by arithmetic alone: the viewport's width gives the tile size, and the scroll
 * offset divided by the row pitch gives the rows in view. relayout() deletes tiles outside those
 * rows, then builds and places the ones inside, with built_ holding exactly the tiles of the last
 * layout.
 */
#include "kit/scroll/lazy_tile_grid.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {
constexpr int kLazyTileGridScrollStep = 20;
} // namespace

LazyTileGrid::LazyTileGrid(Params params, QWidget* parent)
    : LazyScrollArea(kLazyTileGridScrollStep, parent), params_(std::move(params))
{
    params_.tileCount = std::max(0, params_.tileCount);
    // Used as a divisor throughout, so it must not be 0.
    params_.columns = std::max(1, params_.columns);
    params_.spacing = std::max(0, params_.spacing);
}

LazyTileGrid::~LazyTileGrid() = default;

QWidget* LazyTileGrid::tileWidget(int index) const
{
    const auto it = built_.find(index);
    return it == built_.end() ? nullptr : it->second;
}

int LazyTileGrid::rowCount() const
{
    // Rounds up, so 10 tiles in 4 columns make 3 rows.
    return (params_.tileCount + params_.columns - 1) / params_.columns;
}

QSize LazyTileGrid::tileSize() const
{
    // A width of 400 with 3 columns and spacing 8 gives (400 - 16) / 3 = 128, and at 9/16 a height
    // of 72. The height stays at least 1, which keeps the pitch that relayout() divides by above
    // 0.
    const int width = std::max(0, (viewport()->width() - (params_.columns - 1) * params_.spacing) / params_.columns);
    return {width, std::max(1, int(std::lround(width * params_.heightPerWidth)))};
}

int LazyTileGrid::rowPitch() const
{
    return tileSize().height() + params_.spacing;
}

void LazyTileGrid::relayout()
{
    if (relayingOut_)
        return;
    relayingOut_ = true;
    const QSize tile = tileSize();
    const int pitch = rowPitch();
    const int rows = rowCount();
    const int viewportHeight = viewport()->height();
    verticalScrollBar()->setPageStep(viewportHeight);
    verticalScrollBar()->setRange(0, std::max(0, rows * pitch - params_.spacing - viewportHeight));
    // Read after the range is set, which may have clamped it.
    const int offset = verticalScrollBar()->value();

    const int firstRow = std::clamp(offset / pitch, 0, std::max(0, rows - 1));
    // With a pitch of 80, an offset of 100 and a viewport of 200, rows 1 to 3 show, since 299 / 80
    // is 3.
    const int lastRow = std::clamp((offset + std::max(0, viewportHeight - 1)) / pitch, 0, std::max(0, rows - 1));
    const int first = rows == 0 ? 0 : firstRow * params_.columns;
    // The last row may be partly filled, hence the cap. Without tiles, last is -1, so the loops
    // below delete everything and build nothing.
    const int last = rows == 0 ? -1 : std::min(params_.tileCount - 1, (lastRow + 1) * params_.columns - 1);

    for (auto it = built_.begin(); it != built_.end();) {
        if (it->first < first || it->first > last) {
            delete it->second;
            it = built_.erase(it);
        } else {
            ++it;
        }
    }
    for (int index = first; index <= last; ++index) {
        QWidget*& widget = built_[index];
        if (!widget) {
            widget = params_.buildTile ? params_.buildTile(index) : nullptr;
            if (!widget)
                widget = new QWidget;
            widget->setParent(viewport());
        }
        const int row = index / params_.columns;
        const int column = index % params_.columns;
        widget->setGeometry(column * (tile.width() + params_.spacing), row * pitch - offset, tile.width(), tile.height());
        widget->show();
    }
    relayingOut_ = false;
}

void LazyTileGrid::scrollToTile(int index)
{
    if (index < 0 || index >= params_.tileCount)
        return;
    // Brings the range up to date first, as setValue() clamps to it.
    relayout();
    const int top = (index / params_.columns) * rowPitch();
    const int value = verticalScrollBar()->value();
    // Moves as little as needed: a row above the view goes to its top, one below to its bottom,
    // and one fully in view stays.
    if (top < value)
        verticalScrollBar()->setValue(top);
    else if (top + tileSize().height() > value + viewport()->height())
        verticalScrollBar()->setValue(top + tileSize().height() - viewport()->height());
    relayout();
}

} // namespace mofan
