/*
 * Chooses the scenario of a new AI assistant block and builds its node with the starting
 * attributes.
 */
#include "editor/ai/ai_assistant_node.h"

#include "platform/editor/model/node.h"
#include "records/json.h"
#include "records/json_read.h"

namespace mofan {

AINodeScenario aiNodeScenarioFor(bool documentHasText, bool hasSelectedText)
{
    // An empty document wins over the selection, so hasSelectedText has no effect in that case.
    if (!documentHasText)
        return AINodeScenario::emptyDocument;
    return hasSelectedText ? AINodeScenario::selectedText : AINodeScenario::documentWithoutSelection;
}

std::unique_ptr<Node> createAiAssistantNode(AINodeScenario scenario, const std::optional<QString>& selectedText,
                                            const Json* selectionBackup)
{
    Json attributes = Json::object();
    attributes[aiNode::kTitle] = aiNode::kDefaultTitle;
    attributes[aiNode::kInputText] = "";
    attributes[aiNode::kResultText] = "";
    attributes[aiNode::kIsProcessing] = false;
    attributes[aiNode::kIsCompleted] = false;
    attributes[aiNode::kHasError] = false;
    // The backup is copied into the node, so the caller keeps its own. When it or the selected
    // text is not given, the key is left out instead of being stored as null.
    if (selectionBackup)
        attributes[aiNode::kSelectionBackup] = *selectionBackup;
    if (selectedText)
        attributes[aiNode::kSelectedText] = jsonText(*selectedText);
    // Stored by name, so reordering the enum does not change the meaning of saved blocks.
    attributes[aiNode::kNodeScenario] = jsonText(enumName(scenario));
    return Node::create(QString::fromLatin1(aiNode::kType), std::move(attributes));
}

} // namespace mofan
