#pragma once
// Shows the action bar of the top-level block under the pointer, when the
// block's builder has one and its show test allows it, beside the block's
// start in the editor's margin. The bar stays while the pointer is over the
// block or the bar itself, or while the block action state keeps it.
#include "platform/editor/view/overlays/block_action_state.h"
#include "records/broadcast.h"

#include <QObject>
#include <QPointer>

namespace mofan {

class EditorWidget;
class Node;

class BlockActionHost : public QObject {
    Q_OBJECT

public:
    explicit BlockActionHost(EditorWidget& editor);
    ~BlockActionHost() override;

    // The shown bar, and the block it belongs to.
    QWidget* bar() const { return bar_; }
    const Node* barNode() const { return barNode_; }
    BlockActionState& state() { return state_; }

private:
    void hovered(const Node* node);
    void hideBar(bool force);
    void place();

    QPointer<EditorWidget> editor_;
    BlockActionState state_;
    const Node* hovered_ = nullptr;
    const Node* barNode_ = nullptr;
    QPointer<QWidget> bar_;
    Subscription transactions_;
};

} // namespace mofan
