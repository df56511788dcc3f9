#pragma once
// The AI assistant block: a block of the editor document ("ai_assistant")
// whose whole dialogue with the AI lives in the attributes of its node, so it
// is saved with the document and every change to it is an ordinary edit.
// Keys exactly as the stored documents write them.
namespace mofan::aiNode {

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

} // namespace mofan::aiNode
