#pragma once
// Draws the blocks of one type: the shape test a block must pass to be drawn
// by it, the making of one block component per node, the configuration its
// components read, and what the block action bar needs (whether a block
// shows it and what it holds).
#include "platform/editor/view/block_component_configuration.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

class QWidget;

namespace mofan {

class BlockComponent;
class BlockComponentBuilder;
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
};

// Builders by block type. An editor draws a block whose type has no builder
// here, or which fails its builder's shape test, as a placeholder box.
using BlockComponentBuilders = std::map<QString, std::shared_ptr<BlockComponentBuilder>>;

} // namespace mofan
