/*
 * Gives builders a default shape test, the standard one for the node's type, which subclasses can
 * override.
 */
#include "platform/editor/view/block_component_builder.h"

#include "platform/editor/model/block_shapes.h"

namespace mofan {

BlockComponentBuilder::BlockComponentBuilder() = default;

BlockComponentBuilder::~BlockComponentBuilder() = default;

bool BlockComponentBuilder::validate(const Node& node) const
{
    return passesStandardShapeTest(node);
}

} // namespace mofan
