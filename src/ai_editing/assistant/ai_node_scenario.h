#pragma once
// The editor situation an AI assistant block was inserted in; it decides
// which operation menus the block offers and the request type of a typed
// prompt. Stored by value name under "nodeScenario"; it never changes.
#include "records/enum.h"
#include "records/maybe.h"

#include <QString>

namespace mofan {

class Node;

enum class AINodeScenario {
    emptyDocument,            // no top-level block of the document had text
    selectedText,             // the document had text and a non-empty selection with text
    documentWithoutSelection, // the document had text and nothing with text was selected
};
MOFAN_ENUM(AINodeScenario, emptyDocument, selectedText, documentWithoutSelection)

// The value of that name. None gives emptyDocument; an unknown name too,
// after the console line "无法识别节点场景类型: " and the name.
AINodeScenario parseAiNodeScenario(const Nullable<QString>& name);

// The scenario stored in the node (a value that is no text counts as none).
AINodeScenario aiNodeScenarioOf(const Node& node);

} // namespace mofan
