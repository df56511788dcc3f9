#pragma once
// What happens when the user of an AI assistant block taps an operation,
// picks a language or a style in a submenu, or sends a typed prompt. An
// operation that starts at once (where the block has content to work on)
// runs the block; any other only sets the scenario tag and waits for a
// prompt. Every write is one transaction through the block's service.
#include "ai_editing/assistant/ai_operation_type.h"

#include <QString>

namespace mofan {

class AiAssistantBlockView;

void chooseAiOperation(AiAssistantBlockView& view, AIOperationType operation);
void chooseTranslateLanguage(AiAssistantBlockView& view, AIOperationType operation, const QString& language);
void chooseRewriteStyle(AiAssistantBlockView& view, AIOperationType operation, const QString& style);
// Runs the block with `text` as its prompt; an empty text does nothing.
void submitAiPrompt(AiAssistantBlockView& view, const QString& text);

} // namespace mofan
