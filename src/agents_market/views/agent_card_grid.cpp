/*
 * Lays cards out in a scrolling grid while holding widgets only for the rows near the viewport.
 * setCards gives each card a key and calls relayout, which runs layoutTiles: that sets the scroll
 * range, works out the rows in reach and then keeps, refills, builds or drops tiles. tiles_ maps a
 * key to a tile and the card it was built for, and after a pass it holds just the cards in reach.
 */
#include "agents_market/views/agent_card_grid.h"

#include "agents_market/views/agent_card_tile.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mofan {

namespace {

constexpr int kCardGridScrollStep = 40;
// Rows built beyond the visible ones, on each side.
constexpr int kCardGridKeptRows = 1;

} // namespace

// A width of 800 gives 3 columns; 259 would give 0 and is raised to 1, which also keeps the
// divisions by the column count valid.
int AgentCardGrid::columnsFor(int width)
{
    return std::max(1, width / kMinColumnWidth);
}

AgentCardGrid::AgentCardGrid(std::function<void(const AICard&)> onCardSelected, QWidget* parent)
    : LazyScrollArea(kCardGridScrollStep, parent), onCardSelected_(std::move(onCardSelected))
{
    setObjectName(QStringLiteral("agentCardGrid"));
}

AgentCardGrid::~AgentCardGrid() = default;

void AgentCardGrid::setCards(QList<AICard> cards)
{
    cards_ = std::move(cards);
    keys_.clear();
    keys_.reserve(cards_.size());
    // Counts how often each id has come up so far, so that keys stay unique: ids a, b, a become a,
    // b, a#1.
    QHash<QString, int> seen;
    for (const AICard& card : cards_) {
        const int appearance = seen[card.id]++;
        keys_.append(appearance == 0 ? card.id : card.id + QLatin1Char('#') + QString::number(appearance));
    }
    relayout();
}

int AgentCardGrid::columnCount() const
{
    return columnsFor(width());
}

// Columns follow the grid's full width but cells the viewport's, so a scroll bar narrows the cells
// without changing the column count. With 800 px for both, 3 columns leave 800 - 32 - 24 = 744, so
// cells are 248 by 225.
QSize AgentCardGrid::cellSize() const
{
    const int columns = columnCount();
    const int inner = viewport()->width() - 2 * kSideMargin - (columns - 1) * kSpacing;
    const int cellWidth = std::max(1, inner / columns);
    return {cellWidth, std::max(1, int(std::lround(cellWidth / kCellAspect)))};
}

QString AgentCardGrid::keyAt(int index) const
{
    return keys_.value(index);
}

// Also null when the key has a tile built for different card data, as when a card keeps its id but
// its content changed.
AgentCardTile* AgentCardGrid::tileAt(int index) const
{
    const auto it = tiles_.find(keyAt(index));
    return it == tiles_.end() || !(it->card == cards_.value(index)) ? nullptr : it->tile;
}

QList<AgentCardTile*> AgentCardGrid::shownTiles() const
{
    QList<AgentCardTile*> shown;
    for (int i = 0; i < cards_.size(); ++i)
        if (AgentCardTile* tile = tileAt(i); tile && tile->isVisible())
            shown << tile;
    return shown;
}

void AgentCardGrid::drop(AgentCardTile* tile)
{
    // Hidden at once, deleted from the event loop: the tap that changed the
    // list may still run inside it.
    tile->hide();
    tile->deleteLater();
}

void AgentCardGrid::relayout()
{
    // Placing tiles can change the scroll bar and lead back here; the flag makes such a nested
    // call do nothing, and the loop below checks the width instead.
    if (relayingOut_)
        return;
    relayingOut_ = true;
    // Once more when the scroll bar came or went while the tiles were placed.
    for (int round = 0; round < 2; ++round) {
        const int laidWidth = viewport()->width();
        layoutTiles();
        if (viewport()->width() == laidWidth)
            break;
    }
    relayingOut_ = false;
}

void AgentCardGrid::layoutTiles()
{
    // Must come first: setting the range can clamp the scroll value read below.
    updateRange();
    const int columns = columnCount();
    const QSize cell = cellSize();
    const int rowStep = cell.height() + kSpacing;
    const int offset = verticalScrollBar()->value();
    // Rounds up: 7 cards in 3 columns take 3 rows. An empty list gives 0 rows, so last becomes -1,
    // both loops over cards are skipped and the old tiles are released.
    const int rows = int((cards_.size() + columns - 1) / columns);
    // With a row step of 237 and an offset of 500, the top visible row is 488 / 237 = 2, and one
    // kept row makes it 1.
    const int firstRow = std::max(0, (offset - kEndMargin) / rowStep - kCardGridKeptRows);
    const int lastRow =
        std::min(rows - 1, (offset + viewport()->height() - kEndMargin) / rowStep + kCardGridKeptRows);
    const int first = firstRow * columns;
    const int last = std::min(int(cards_.size()) - 1, (lastRow + 1) * columns - 1);

    // Tiles of cards gone from the list, or out of the kept rows, show the
    // cards that are new in view where they can; the rest go.
    QHash<QString, Built> kept;
    std::vector<AgentCardTile*> spare;
    // Only a resting tile is reused; one under the pointer or mid-press would carry that state
    // over to another card.
    const auto release = [this, &spare](AgentCardTile* tile) {
        if (tile->isAtRest())
            spare.push_back(tile);
        else
            drop(tile);
    };
    for (int i = first; i <= last; ++i) {
        const QString& key = keys_[i];
        auto it = tiles_.find(key);
        if (it != tiles_.end()) {
            if (it->card == cards_[i])
                kept.insert(key, *it);
            else
                release(it->tile);
            // Erasing each tile dealt with here leaves in tiles_ only those that no card in reach
            // asks for, which the next loop releases.
            tiles_.erase(it);
        }
    }
    for (const Built& gone : std::as_const(tiles_))
        release(gone.tile);
    tiles_ = std::move(kept);

    const QMargins room = AgentCardTile::tileRoom();
    for (int i = first; i <= last; ++i) {
        // A missing key gets an entry with a null tile, which marks the card as still needing one.
        Built& built = tiles_[keys_[i]];
        if (!built.tile) {
            built.card = cards_[i];
            const AICard card = cards_[i];
            // The tap handler holds its own copies of the callback and card, so it doesn't depend
            // on cards_, which a tap may replace.
            auto select = onCardSelected_;
            auto onTap = [select, card] {
                if (select)
                    select(card);
            };
            if (!spare.empty()) {
                built.tile = spare.back();
                spare.pop_back();
                built.tile->showCard(card, std::move(onTap));
            } else {
                built.tile = new AgentCardTile(card, std::move(onTap), viewport());
            }
        }
        // In 3 columns, index 7 lands in row 2, column 1.
        const int row = i / columns;
        const int column = i % columns;
        const QRect cellRect(kSideMargin + column * (cell.width() + kSpacing), kEndMargin + row * rowStep - offset,
                             cell.width(), cell.height());
        built.tile->setGeometry(cellRect.marginsAdded(room));
        built.tile->show();
    }
    for (AgentCardTile* tile : spare)
        drop(tile);
}

void AgentCardGrid::updateRange()
{
    const int columns = columnCount();
    const QSize cell = cellSize();
    const int rows = int((cards_.size() + columns - 1) / columns);
    // Three rows of 225 px need 24 + 675 + 24 = 723 px, so a viewport 600 px high scrolls from 0
    // to 123.
    const int content = rows == 0 ? 0 : 2 * kEndMargin + rows * cell.height() + (rows - 1) * kSpacing;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, content - viewport()->height()));
}

} // namespace mofan
