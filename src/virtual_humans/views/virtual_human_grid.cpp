/*
 * Lays out a fixed pair of cards and one card per persona in two columns, and turns cell numbers
 * into the selection indexes that the callback receives. A changed list goes through rebuild(),
 * which replaces the cards, marks the selected one and places them. A resize only places them
 * again. The selected index is kept apart from the cards, so it outlives a rebuild.
 */
#include "virtual_humans/views/virtual_human_grid.h"

#include "virtual_humans/state/ai_virtual_human_state.h"
#include "virtual_humans/views/virtual_human_card.h"

#include "kit/scroll/auto_hide_scrollbar.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <cmath>

namespace mofan {

namespace {
const char* kProfileAnimation = "assets/images/lottie/ai_virtual_profile.json";
const char* kGenerationAnimation = "assets/images/lottie/ai_creation_waiting.json";
// The two fixed cards before the personas.
constexpr int kLeadingCells = 2;
} // namespace

VirtualHumanGrid::VirtualHumanGrid(std::function<void(int)> onSelect, QWidget* parent)
    : QScrollArea(parent), onSelect_(std::move(onSelect))
{
    setFrameShape(QFrame::NoFrame);
    // Both native bars stay hidden, but the vertical one still holds the scroll range and position
    // that the overlay bar is built on.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    body_ = new QWidget;
    body_->setAutoFillBackground(false);
    setWidget(body_);
    scrollbar_ = new AutoHideScrollbar(verticalScrollBar(), Qt::Vertical, {}, this);
    rebuild();
}

int VirtualHumanGrid::indexOfCell(int cell)
{
    // The fixed cells map to negative indexes, so persona positions start at 0: cell 2 is persona
    // 0, cell 5 is persona 3.
    if (cell == 0)
        return AIVirtualHumanState::kCreateForm;
    if (cell == 1)
        return AIVirtualHumanState::kGenerationView;
    return cell - kLeadingCells;
}

void VirtualHumanGrid::setVirtualHumans(const QList<VirtualHuman>& humans)
{
    if (humans == humans_ && !cards_.isEmpty())
        return;
    humans_ = humans;
    rebuild();
}

void VirtualHumanGrid::setSelectedIndex(int index)
{
    selectedIndex_ = index;
    for (int cell = 0; cell < cards_.size(); ++cell)
        cards_[cell]->setSelected(indexOfCell(cell) == index);
}

void VirtualHumanGrid::rebuild()
{
    // The old cards are deleted at once, so pointers taken earlier from cards() dangle after this.
    qDeleteAll(cards_);
    cards_.clear();
    auto addCard = [this](VirtualHumanCard::Params params) {
        // The index comes from the count before the append, so the order of the addCard calls
        // decides what a tap reports.
        const int index = indexOfCell(static_cast<int>(cards_.size()));
        auto* card = new VirtualHumanCard(std::move(params), [this, index] { onSelect_(index); }, body_);
        card->show();
        cards_.append(card);
    };
    addCard({QString::fromLatin1(kProfileAnimation), {}, QStringLiteral("虚拟人"), QStringLiteral("订制我的虚拟人"), {}});
    addCard({QString::fromLatin1(kGenerationAnimation), {}, QStringLiteral("AI生成"), QStringLiteral("一句话生成虚拟人"),
             {}});
    for (const VirtualHuman& human : humans_) {
        const QSize size(static_cast<int>(human.width), static_cast<int>(human.height));
        addCard({human.animation, size, human.name, human.title, human.isBuiltIn()});
    }
    setSelectedIndex(selectedIndex_);
    layoutCards();
}

QSize VirtualHumanGrid::cellSize() const
{
    // Integer division drops an odd pixel: a viewport 403 wide gives cells of 201 by 144, since
    // 201 * 0.72 = 144.72 is floored.
    const int width = viewport()->width() / kColumns;
    return QSize(width, static_cast<int>(std::floor(width * kCellHeightRatio)));
}

void VirtualHumanGrid::layoutCards()
{
    const QSize cell = cellSize();
    // Rounds up so that a lone last card gets its row: 5 cards give (5 + 2 - 1) / 2 = 3 rows.
    const int rows = (static_cast<int>(cards_.size()) + kColumns - 1) / kColumns;
    // The scroll area does not resize its widget here, so this height is what sets how far the
    // grid scrolls.
    body_->resize(viewport()->width(), rows * cell.height());
    for (int i = 0; i < cards_.size(); ++i)
        cards_[i]->setGeometry((i % kColumns) * cell.width(), (i / kColumns) * cell.height(), cell.width(),
                               cell.height());
}

void VirtualHumanGrid::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    layoutCards();
    scrollbar_->setGeometry(width() - AutoHideScrollbar::kThickness, 0, AutoHideScrollbar::kThickness, height());
    scrollbar_->raise();
}

} // namespace mofan
