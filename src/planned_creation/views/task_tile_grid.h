#pragma once
// The grid of the task editor's tiles (virtual humans, accounts): as many
// columns as whole 100-wide boxes fit the width (at least one), each tile as
// wide as the width divided by that number, no gap in a row and 8 between
// rows; a tile's content is a 100 by 90 box centred in its cell.
#include <QList>
#include <QWidget>

namespace mofan {

class TaskTileGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTileWidth = 100;
    static constexpr int kTileHeight = 90;
    static constexpr int kRowGap = 8;

    explicit TaskTileGrid(QWidget* parent = nullptr);

    // Takes the tiles (and deletes the ones shown before).
    void setTiles(const QList<QWidget*>& tiles);
    const QList<QWidget*>& tiles() const { return tiles_; }

    static int columnsFor(int width);
    int columnCount() const { return columnsFor(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeTiles();

    QList<QWidget*> tiles_;
};

} // namespace mofan
