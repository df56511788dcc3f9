/*
 * Tracks one action bar at a time and moves it from block to block with the pointer. A hover
 * report drops the old bar and builds a new one through the block's builder, while scrolling and
 * transactions place it again. As long as the block action state keeps the bar, new hovers are
 * only remembered, and an unforced hide later replays the remembered block.
 */
#include "platform/editor/view/overlays/block_action_host.h"

#include "platform/editor/view/block_component.h"
#include "platform/editor/view/editor_widget.h"

#include <QScrollBar>

namespace mofan {

BlockActionHost::BlockActionHost(EditorWidget& editor)
    : QObject(&editor), editor_(&editor), state_([this](bool force) { hideBar(force); })
{
    connect(&editor, &EditorWidget::hoveredBlockChanged, this, &BlockActionHost::hovered);
    connect(editor.verticalScrollBar(), &QScrollBar::valueChanged, this, &BlockActionHost::place);
    // A change may remove the block or move it.
    transactions_ = editor.state().transactionStream().listen([this](const TransactionEvent&) {
        // A block without a component gives the bar nothing to stand beside, so it goes at once,
        // even while it is kept.
        if (barNode_ && (!editor_ || !editor_->componentFor(*barNode_)))
            hideBar(true);
        else
            place();
    });
}

BlockActionHost::~BlockActionHost()
{
    // Cancelled first, so no transaction reaches a host that is half destroyed.
    transactions_.cancel();
    delete bar_;
}

void BlockActionHost::hovered(const Node* node)
{
    // Recorded before any early return: hideBar compares it with barNode_ and replays it after an
    // unforced hide.
    hovered_ = node;
    if (node == barNode_)
        return;
    if (state_.keepsShown())
        return;
    hideBar(true);
    if (!node || !editor_)
        return;
    BlockComponent* component = editor_->componentFor(*node);
    const BlockComponentBuilder& builder = editor_->builderFor(*node);
    if (!component || !builder.actionBuilder || (builder.showActions && !builder.showActions(*node)))
        return;
    const BlockComponentContext context{editor_, &component->node(), nullptr, &builder, &state_};
    bar_ = builder.actionBuilder(context, editor_->viewport());
    if (!bar_)
        return;
    barNode_ = node;
    state_.setShown(true);
    bar_->adjustSize();
    place();
    bar_->show();
    bar_->raise();
}

void BlockActionHost::hideBar(bool force)
{
    if (!bar_ && !barNode_)
        return;
    if (!force && (state_.keepsShown() || hovered_ == barNode_))
        return;
    barNode_ = nullptr;
    state_.setShown(false);
    if (QWidget* bar = bar_) {
        // The bar may be inside one of its own handlers.
        bar_ = nullptr;
        bar->hide();
        bar->deleteLater();
    }
    // The pointer may rest over another block by now.
    if (!force && hovered_)
        hovered(hovered_);
}

void BlockActionHost::place()
{
    if (!bar_ || !barNode_ || !editor_)
        return;
    BlockComponent* component = editor_->componentFor(*barNode_);
    if (!component) {
        bar_->hide();
        return;
    }
    // In the margin at the block's start side.
    const QRect box = component->geometry();
    const bool rightToLeft = editor_->layoutDirection() == Qt::RightToLeft;
    // A box starting at 30 and a bar 48 wide give max(0, -18) = 0: the bar overlaps the block
    // rather than leaving the viewport.
    const int left = rightToLeft ? std::min(box.right() + 1, editor_->viewport()->width() - bar_->width())
                                 : std::max(0, box.left() - bar_->width());
    bar_->move(left, box.top());
    bar_->setVisible(component->isVisible());
}

} // namespace mofan
