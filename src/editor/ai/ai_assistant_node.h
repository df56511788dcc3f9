#pragma once
// The AI assistant block: a block of the editor document ("ai_assistant")
// whose whole dialogue with the AI lives in the attributes of its node, so it
// is saved with the document and every change to it is an ordinary edit.
// Keys exactly as the stored documents write them. The editor's entries
// (toolbar, slash menu) make new ones; the AI layer draws and runs them.
#include "records/enum.h"
#include "records/json_fwd.h"

#include <QString>

#include <memory>
#include <optional>

namespace mofan {

class Node;

namespace aiNode {

inline constexpr const char* kType = "ai_assistant";

inline constexpr const char* kTitle = "title";                         // text, "AI改文" at first
inline constexpr const char* kInputText = "inputText";                 // the prompt sent, as `content`
inline constexpr const char* kResultText = "resultText";               // every streamed text so far
inline constexpr const char* kThinkingText = "thinkingText";           // reasoning kept apart (only removed)
inline constexpr const char* kIsProcessing = "isProcessing";           // a run is under way
inline constexpr const char* kIsCompleted = "isCompleted";             // the last run ended
inline constexpr const char* kHasError = "hasError";                   // the last run failed
inline constexpr const char* kErrorMessage = "errorMessage";           // shown only with hasError
inline constexpr const char* kTaskId = "taskId";                       // the server's task of the last run
inline constexpr const char* kSelectionBackup = "selectionBackup";     // {selection, text} at insertion
inline constexpr const char* kSelectedText = "selectedText";           // sent as `selected_text`
inline constexpr const char* kNodeScenario = "nodeScenario";           // an AINodeScenario name
inline constexpr const char* kOperationType = "operationType";         // an AIOperationType name, sent as `type`
inline constexpr const char* kPromptPrefix = "promptPrefix";           // the scenario tag; never sent
inline constexpr const char* kLanguageType = "languageType";           // sent as `language_type`
inline constexpr const char* kStyleType = "styleType";                 // sent as `style_type`
inline constexpr const char* kValidGenerateChars = "validGenerateChars";   // integer, from the call record
inline constexpr const char* kFinalDeductionPower = "finalDeductionPower"; // real, from the call record

inline constexpr const char* kDefaultTitle = "AI改文";

} // namespace aiNode

// The editor situation an AI assistant block was inserted in; it decides
// which operation menus the block offers and the request type of a typed
// prompt. Stored by value name under "nodeScenario"; it never changes.
enum class AINodeScenario {
    emptyDocument,            // no top-level block of the document had text
    selectedText,             // the document had text and a non-empty selection with text
    documentWithoutSelection, // the document had text and nothing with text was selected
};
MOFAN_ENUM(AINodeScenario, emptyDocument, selectedText, documentWithoutSelection)

// emptyDocument without text in the document, else selectedText when
// something with text is selected, else documentWithoutSelection.
AINodeScenario aiNodeScenarioFor(bool documentHasText, bool hasSelectedText);

// A new block: "title" "AI改文", empty "inputText" and "resultText",
// "isProcessing", "isCompleted" and "hasError" false, then "selectionBackup"
// and "selectedText" when given, and "nodeScenario", in that order.
std::unique_ptr<Node> createAiAssistantNode(AINodeScenario scenario,
                                            const std::optional<QString>& selectedText = std::nullopt,
                                            const Json* selectionBackup = nullptr);

} // namespace mofan
