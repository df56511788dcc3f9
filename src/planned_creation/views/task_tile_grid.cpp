/*
 * Lays out a set of equally high tiles in rows, with the column count taken from the current width
 * and the height following from that count. New tiles and resizes both go through placeTiles, and
 * updateGeometry then tells the parent layout that the wanted height may have changed.
 */
#include "planned_creation/views/task_tile_grid.h"

#include "planned_creation/views/task_editor_parts.h"

#include <QResizeEvent>

#include <algorithm>

namespace mofan {

TaskTileGrid::TaskTileGrid(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TaskTileGrid::setTiles(const QList<QWidget*>& tiles)
{
    for (QWidget* old : std::as_const(tiles_))
        retireTaskWidget(old);
    tiles_ = tiles;
    for (QWidget* tile : std::as_const(tiles_)) {
        tile->setParent(this);
        tile->show();
    }
    placeTiles();
    updateGeometry();
}

int TaskTileGrid::columnsFor(int width)
{
    // Under one box's width a single column still shows every tile.
    return std::max(1, width / kTileWidth);
}

int TaskTileGrid::heightForWidth(int width) const
{
    if (tiles_.isEmpty())
        return 0;
    const int columns = columnsFor(width);
    // Rounds up: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows, so 3 * 90 + 2 * 8 = 286.
    const int rows = (int(tiles_.size()) + columns - 1) / columns;
    return rows * kTileHeight + (rows - 1) * kRowGap;
}

QSize TaskTileGrid::sizeHint() const
{
    const int w = std::max(width(), kTileWidth);
    return {w, heightForWidth(w)};
}

QSize TaskTileGrid::minimumSizeHint() const
{
    return {0, heightForWidth(std::max(width(), kTileWidth))};
}

void TaskTileGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTiles();
    if (event->oldSize().width() != event->size().width())
        updateGeometry();
}

void TaskTileGrid::placeTiles()
{
    const int columns = columnCount();
    const double cellWidth = double(width()) / columns;
    for (int i = 0; i < tiles_.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        // Neighbours cut the same product, so rounding leaves no gap: at width 350 the first tile
        // spans 0 to 116, the second 116 to 233.
        const int left = int(column * cellWidth);
        const int right = int((column + 1) * cellWidth);
        tiles_[i]->setGeometry(left, row * (kTileHeight + kRowGap), right - left, kTileHeight);
    }
}

} // namespace mofan
