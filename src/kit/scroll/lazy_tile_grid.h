#pragma once
// A vertical grid of many tiles of one shape (a fixed number of columns, the
// height a fraction of the width) that makes a tile's widget only while its
// row is in view and lets it go once the row has scrolled out, so a grid of
// 500 tiles opens as fast as one of 20.
#include "kit/scroll/lazy_scroll_area.h"

#include <functional>
#include <map>

namespace mofan {

class LazyTileGrid : public LazyScrollArea {
    Q_OBJECT
public:
    struct Params {
        int tileCount = 0;
        int columns = 1;
        // A tile's height over its width.
        double heightPerWidth = 9.0 / 16.0;
        int spacing = 0;
        // Makes the widget of one tile; the grid owns it.
        std::function<QWidget*(int index)> buildTile {};
    };

    explicit LazyTileGrid(Params params, QWidget* parent = nullptr);
    ~LazyTileGrid() override;

    int tileCount() const { return params_.tileCount; }
    // The widget of a tile while it is built, else null.
    QWidget* tileWidget(int index) const;
    int builtTileCount() const { return int(built_.size()); }
    const std::map<int, QWidget*>& builtTiles() const { return built_; }
    // The size every tile has at the grid's width.
    QSize tileSize() const;
    // Brings the tile's row into view.
    void scrollToTile(int index);

private:
    int rowCount() const;
    int rowPitch() const;
    void relayout() override;

    Params params_;
    std::map<int, QWidget*> built_;
    bool relayingOut_ = false;
};

} // namespace mofan
