#pragma once
// The editor component of an AI block: the block's view with 8 of room above
// and below, laid out again whenever what the view shows changes its height,
// and the whole-block selection painted over the view's widgets.
#include "platform/editor/view/block_component.h"

namespace mofan {

class AiBlockComponent : public BlockComponent {
    Q_OBJECT
public:
    static constexpr int kVerticalSpace = 8;

    AiBlockComponent(const BlockComponentContext& context, QWidget* parent);

    void selectionChanged() override;
    bool hasText() const override { return false; }
    QRectF selectionBox() const override;

protected:
    // Made by the subclass's constructor: the widget the block shows.
    void setBlockView(QWidget* view);
    int layoutFor(int width) override;
    void placeChildren() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* blockView_ = nullptr;
    QWidget* selectionOverlay_ = nullptr;
    int viewHeight_ = 0;
};

} // namespace mofan
