#pragma once
// The market home's grid of card tiles: as many columns of at least 260 px
// as the grid's width holds (margins included, never fewer than one), cells
// 1.1 times as wide as high with 12 px between them, 16 px margins at the
// sides and 12 above and below; it scrolls vertically.
//
// Tiles are built only as their row scrolls into view (and one row beyond
// each side). A new list of cards keeps the tiles of the cards it still
// holds at the same place in the order of their appearances, and the tiles
// of cards that left the view, when at rest, show the cards new in it, so a
// search keystroke builds a tile only where none is free.
#include "agents_market/models/ai_card.h"

#include "kit/scroll/lazy_scroll_area.h"

#include <QHash>
#include <QList>

#include <functional>

namespace mofan {

class AgentCardTile;

class AgentCardGrid : public LazyScrollArea {
    Q_OBJECT
public:
    static constexpr int kMinColumnWidth = 260;
    static constexpr int kSpacing = 12;
    static constexpr int kSideMargin = 16;
    static constexpr int kEndMargin = 12;
    static constexpr double kCellAspect = 1.1;

    // The columns of a grid `width` px wide, margins included.
    static int columnsFor(int width);

    explicit AgentCardGrid(std::function<void(const AICard&)> onCardSelected, QWidget* parent = nullptr);
    ~AgentCardGrid() override;

    void setCards(QList<AICard> cards);
    const QList<AICard>& cards() const { return cards_; }

    int columnCount() const;
    QSize cellSize() const;
    // The tile of the card at `index` while it is built, else null.
    AgentCardTile* tileAt(int index) const;
    int builtCount() const { return int(tiles_.size()); }
    // The tiles shown now, in card order.
    QList<AgentCardTile*> shownTiles() const;

private:
    struct Built {
        AICard card;
        AgentCardTile* tile = nullptr;
    };

    QString keyAt(int index) const;
    void relayout() override;
    void layoutTiles();
    void updateRange();
    void drop(AgentCardTile* tile);

    std::function<void(const AICard&)> onCardSelected_;
    QList<AICard> cards_;
    // The key of each card: its id, and its appearance for a card listed twice.
    QStringList keys_;
    QHash<QString, Built> tiles_;
    bool relayingOut_ = false;
};

} // namespace mofan
