/*
 * Turns a user's choice in an AI block into attribute writes and, where possible, a run. The
 * operation, language and style entry points each build an AiChoiceWay and share
 * chooseAiOperationWay, which either writes the attributes and runs the block or leaves a tag and
 * focuses the prompt. submitAiPrompt is the way on from that second state. Attributes are written
 * before the run starts, because the service builds its request from the node.
 */
#include "ai_editing/assistant/ai_operation_choice.h"

#include "ai_editing/assistant/ai_assistant_block_view.h"
#include "ai_editing/assistant/ai_edit_request.h"
#include "ai_editing/assistant/ai_node_scenario.h"
#include "ai_editing/assistant/ai_node_service.h"
#include "core/state/run_detached.h"
#include "editor/ai/ai_assistant_node.h"
#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"
#include "records/json.h"
#include "records/json_read.h"

#include <QDebug>

#include <exception>

namespace mofan {

namespace {

// What differs between the three kinds of choice. Only one of runAttributes and tag is used,
// depending on whether the operation runs at once.
struct AiChoiceWay {
    // Written besides the operation when it runs at once.
    Json runAttributes = Json::object();
    // The scenario tag when it waits for a prompt.
    QString tag;
    // False for choices made in a submenu, which leave the typed prompt alone.
    bool emptyPrompt = true;
};

void printAiChoiceLine(const QString& line)
{
    qDebug().noquote() << line;
}

// Whether the block has what the operation works on: the document's text,
// the selected text; an empty document always takes the tag.
bool aiBlockHasContent(const AiAssistantBlockView& view, const Node& node, AINodeScenario scenario)
{
    switch (scenario) {
    case AINodeScenario::documentWithoutSelection:
        return !documentTopLevelText(view.editor().document()).isEmpty();
    case AINodeScenario::selectedText:
        return !readText(node.attributes(), aiNode::kSelectedText).isEmpty();
    case AINodeScenario::emptyDocument:
        break;
    }
    return true;
}

// Expects the attributes of the run to be in the node already. The run is detached, so this
// returns without waiting for the answer.
void runAiBlock(AiAssistantBlockView& view)
{
    const Node* node = view.node();
    const std::shared_ptr<AiNodeService> service = view.service();
    if (!node || !service)
        return;
    std::shared_ptr<EditorState> editor = view.sharedEditor();
    if (!editor) {
        printAiChoiceLine(QStringLiteral("AI块的编辑器不可用"));
        return;
    }
    runDetached(service->runAiNode(std::move(editor), *node));
}

void chooseAiOperationWay(AiAssistantBlockView& view, AIOperationType operation, const AiChoiceWay& way)
{
    // Comes first because view.service() is dereferenced below without another check.
    if (!view.ensureService()) {
        printAiChoiceLine(AiAssistantBlockView::kNoServiceLine);
        return;
    }
    const Node* node = view.node();
    if (!node)
        return;
    const AINodeScenario scenario = aiNodeScenarioOf(*node);
    const std::string label = aiOperationLabel(operation).toStdString();
    const std::string name = enumName(operation).toStdString();
    if (way.emptyPrompt)
        view.clearPrompt();
    try {
        if (!aiBlockHasContent(view, *node, scenario))
            return;
        // An empty document has no text to work on, so even an immediate operation waits for a
        // prompt there. Otherwise isImmediateOperation decides.
        if (scenario != AINodeScenario::emptyDocument && isImmediateOperation(operation)) {
            // Starts from the language or style of the choice, then adds the keys common to all
            // runs. The result becomes an empty string, to which the service can append its first
            // piece, and null removes the old thinking text.
            Json attributes = way.runAttributes;
            attributes[aiNode::kTitle] = label;
            attributes[aiNode::kResultText] = "";
            attributes[aiNode::kThinkingText] = nullptr;
            attributes[aiNode::kIsCompleted] = false;
            attributes[aiNode::kOperationType] = name;
            attributes[aiNode::kIsProcessing] = true;
            // A task of an earlier run (an undone result) is not this run's:
            // the processing view would ask the server for it.
            attributes[aiNode::kTaskId] = nullptr;
            view.service()->updateAiNodeAttributes(*node, attributes, view.editor());
            runAiBlock(view);
            return;
        }
        // The language or style lives only in the tag here, as runAttributes is not written. The
        // processing and completed flags stay untouched, since no run begins.
        view.service()->updateAiNodeAttributes(*node,
                                               Json{{aiNode::kTitle, label},
                                                    {aiNode::kOperationType, name},
                                                    {aiNode::kPromptPrefix, way.tag.toStdString()}},
                                               view.editor());
        view.focusPrompt();
    } catch (const std::exception& e) {
        printAiChoiceLine(QStringLiteral("处理AI操作失败: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace

void chooseAiOperation(AiAssistantBlockView& view, AIOperationType operation)
{
    // The defaults of AiChoiceWay fill the rest: no extra attributes, and the prompt is cleared.
    chooseAiOperationWay(view, operation, {.tag = aiOperationLabel(operation)});
}

void chooseTranslateLanguage(AiAssistantBlockView& view, AIOperationType operation, const QString& language)
{
    // For the language "英语" an immediate run gets kLanguageType "英语", while a waiting block gets
    // the tag "翻译成英语".
    chooseAiOperationWay(view, operation,
                         {.runAttributes = Json{{aiNode::kLanguageType, language.toStdString()}},
                          .tag = QStringLiteral("翻译成") + language,
                          .emptyPrompt = false});
}

void chooseRewriteStyle(AiAssistantBlockView& view, AIOperationType operation, const QString& style)
{
    // The tag joins the operation's label and the style with a full-width colon.
    chooseAiOperationWay(view, operation,
                         {.runAttributes = Json{{aiNode::kStyleType, style.toStdString()}},
                          .tag = aiOperationLabel(operation) + QStringLiteral("：") + style,
                          .emptyPrompt = false});
}

void submitAiPrompt(AiAssistantBlockView& view, const QString& text)
{
    if (text.isEmpty())
        return;
    if (!view.ensureService()) {
        printAiChoiceLine(AiAssistantBlockView::kNoServiceLine);
        return;
    }
    try {
        const Node* node = view.node();
        if (!node)
            return;
        // Everything goes into one transaction, so a single undo takes back the whole submission.
        // The operation and tag are left as an earlier choice wrote them, and the old task id is
        // removed so it can't be taken for this run's.
        view.service()->updateAiNodeAttributes(*node,
                                               Json{{aiNode::kInputText, text.toStdString()},
                                                    {aiNode::kResultText, ""},
                                                    {aiNode::kThinkingText, nullptr},
                                                    {aiNode::kIsCompleted, false},
                                                    {aiNode::kIsProcessing, true},
                                                    {aiNode::kTaskId, nullptr}},
                                               view.editor());
        runAiBlock(view);
    } catch (const std::exception& e) {
        printAiChoiceLine(QStringLiteral("处理AI提示提交失败: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace mofan
