#pragma once
// The builders of the editor's own blocks: page, paragraph, heading, to-do,
// bulleted and numbered list items, quote, divider, table (with its cells)
// and placeholder.
#include "platform/editor/view/block_component_builder.h"

namespace mofan {

BlockComponentBuilders standardBlockComponentBuilders();

} // namespace mofan
