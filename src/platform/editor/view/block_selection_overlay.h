#pragma once
// The whole-block selection highlight of a block made of child widgets,
// which would cover what the block paints itself: a see-through widget kept
// above them that paints the highlight.
#include <QWidget>

namespace mofan {

class BlockComponent;

class BlockSelectionOverlay : public QWidget {
public:
    BlockSelectionOverlay(BlockComponent* block, qreal radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BlockComponent* block_;
    qreal radius_;
};

} // namespace mofan
