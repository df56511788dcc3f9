#pragma once
// Draws the blocks of one type: the shape test a block must pass to be drawn
// by it, the making of one block component per node, the configuration its
// components read, what the block action bar needs (whether a block shows
// it and what it holds) and the handles of table rows and columns.
#include "platform/editor/commands/table_actions.h"
#include "platform/editor/view/block_component_configuration.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

class QWidget;

namespace mofan {

class BlockActionState;
class BlockComponent;
class BlockComponentBuilder;
class EditorState;
class EditorWidget;
class Node;

// What a builder is given to make the component of one node.
struct BlockComponentContext {
    EditorWidget* editor = nullptr;
    Node* node = nullptr;
    // The component of the parent node; null for a top-level block.
    BlockComponent* parent = nullptr;
    // The builder making the component.
    const BlockComponentBuilder* builder = nullptr;
    // For the block action bar: whether it is shown and kept shown.
    BlockActionState* actionState = nullptr;
};

// What the handle of one table row or column is given.
struct TableMenuContext {
    Node* table = nullptr;
    EditorState* state = nullptr;
    // The row's or column's index.
    int position = 0;
    TableDirection direction = TableDirection::row;
    // The handle calls these when its menu opens and when it has closed;
    // while a menu is open the table keeps its handles shown.
    std::function<void()> onBuild;
    std::function<void()> onClose;
};

class BlockComponentBuilder {
public:
    BlockComponentBuilder();
    virtual ~BlockComponentBuilder();

    // The shape test; by default the standard test of the node's type.
    virtual bool validate(const Node& node) const;
    // A new component for context.node, a child of `parent` (the widget it
    // lies in).
    virtual BlockComponent* build(const BlockComponentContext& context, QWidget* parent) const = 0;

    BlockComponentConfiguration configuration = BlockComponentConfiguration::standard();
    // Whether the block shows the block action bar on hover, and the bar.
    std::function<bool(const Node&)> showActions;
    std::function<QWidget*(const BlockComponentContext&, QWidget* parent)> actionBuilder;
    // The handle of a table row or column (tables and their cells); without
    // it a table shows no handles.
    std::function<QWidget*(const TableMenuContext&, QWidget* parent)> tableMenuBuilder;
};

// Builders by block type. An editor draws a block whose type has no builder
// here, or which fails its builder's shape test, as a placeholder box.
using BlockComponentBuilders = std::map<QString, std::shared_ptr<BlockComponentBuilder>>;

} // namespace mofan
