/*
 * Lays out an AI block as its view with a margin above and below, under an overlay for the
 * selection. The subclass hands over the view first; layoutFor then measures it and stores the
 * height that placeChildren and selectionBox use, so measuring has to come before both. A layout
 * request seen on the view starts that cycle again.
 */
#include "ai_editing/shared/ai_block_component.h"

#include "platform/editor/view/block_selection_overlay.h"

#include <QEvent>

#include <algorithm>

namespace mofan {

namespace {

constexpr double kAiBlockSelectionRadius = 8;

} // namespace

AiBlockComponent::AiBlockComponent(const BlockComponentContext& context, QWidget* parent)
    : BlockComponent(context, parent)
{
}

void AiBlockComponent::setBlockView(QWidget* view)
{
    blockView_ = view;
    blockView_->installEventFilter(this);
    blockView_->show();
    selectionOverlay_ = new BlockSelectionOverlay(this, kAiBlockSelectionRadius);
    selectionOverlay_->raise();
}

void AiBlockComponent::selectionChanged()
{
    BlockComponent::selectionChanged();
    if (selectionOverlay_)
        selectionOverlay_->update();
}

QRectF AiBlockComponent::selectionBox() const
{
    return QRectF(0, kVerticalSpace, width(), viewHeight_);
}

int AiBlockComponent::layoutFor(int width)
{
    if (!blockView_)
        return 2 * kVerticalSpace;
    const int inner = std::max(1, width);
    viewHeight_ = blockView_->heightForWidth(inner);
    // QWidget answers -1 when its height does not depend on its width, so the size hint decides
    // instead.
    if (viewHeight_ < 0)
        viewHeight_ = blockView_->sizeHint().height();
    // A view 100 high gives 8 + 100 + 8 = 116.
    return kVerticalSpace + viewHeight_ + kVerticalSpace;
}

void AiBlockComponent::placeChildren()
{
    if (!blockView_)
        return;
    const QRect box(0, kVerticalSpace, width(), viewHeight_);
    if (blockView_->geometry() != box)
        blockView_->setGeometry(box);
    // The overlay spans the whole component, margins included, while selectionBox leaves them out.
    selectionOverlay_->setGeometry(rect());
    selectionOverlay_->raise();
}

bool AiBlockComponent::eventFilter(QObject* watched, QEvent* event)
{
    // What the block shows changed its height: the editor lays it out again.
    if (watched == blockView_ && event->type() == QEvent::LayoutRequest)
        invalidateLayout();
    return BlockComponent::eventFilter(watched, event);
}

} // namespace mofan
