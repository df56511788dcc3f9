#pragma once
// The list pane of the manager page: a vertically scrolling grid of two
// columns without gaps, each cell 0.72 times as high as wide. The create
// card and the AI-generation card come first, then one card per persona in
// list order. The card that selectedIndex names is the selected one; a tap
// on a card calls onSelect with its index (-3, -4 or the position).
#include "virtual_humans/models/virtual_human.h"

#include <QList>
#include <QScrollArea>

#include <functional>

namespace mofan {

class AutoHideScrollbar;
class VirtualHumanCard;

class VirtualHumanGrid : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kColumns = 2;
    static constexpr double kCellHeightRatio = 0.72;

    explicit VirtualHumanGrid(std::function<void(int)> onSelect, QWidget* parent = nullptr);

    // Builds the persona cards anew when the list differs from the one shown.
    void setVirtualHumans(const QList<VirtualHuman>& humans);
    void setSelectedIndex(int index);

    // The create card, the AI-generation card, then the personas' cards.
    const QList<VirtualHumanCard*>& cards() const { return cards_; }
    QSize cellSize() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void layoutCards();
    static int indexOfCell(int cell);

    std::function<void(int)> onSelect_;
    QList<VirtualHuman> humans_;
    int selectedIndex_ = 0;
    QWidget* body_ = nullptr;
    AutoHideScrollbar* scrollbar_ = nullptr;
    QList<VirtualHumanCard*> cards_;
};

} // namespace mofan
