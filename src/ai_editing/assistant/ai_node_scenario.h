#pragma once
// Reading the editor situation an AI assistant block was inserted in
// (AINodeScenario, which the editor names as it makes the block).
#include "editor/ai/ai_assistant_node.h"
#include "records/maybe.h"

#include <QString>

namespace mofan {

class Node;

// The scenario of that name. None gives emptyDocument; an unknown name too,
// after the console line "无法识别节点场景类型: " and the name.
AINodeScenario parseAiNodeScenario(const Nullable<QString>& name);

// The scenario stored in the node (a value that is no text counts as none).
AINodeScenario aiNodeScenarioOf(const Node& node);

} // namespace mofan
