#pragma once
// The request of one run of an AI assistant block, built fresh from the
// block's attributes and the document around it.
#include "records/json_fwd.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QString>

namespace mofan {

class Document;
class Node;

struct AiEditRequest {
    // The block's operationType ("" when absent; the service fills in a default).
    QString type;
    // The block's inputText ("" when absent).
    QString content;
    Nullable<QString> selectedText;
    // The text of the document's top-level blocks (documentTopLevelText).
    QString originalContent;
    Nullable<QString> languageType;
    Nullable<QString> styleType;

    static AiEditRequest fromNode(const Node& node, QString originalContent);

    // {content, type, selected_text, original_content, language_type,
    // style_type}: the last four only when present and not empty.
    Json toJson() const;
};
MOFAN_RECORD(AiEditRequest, type, content, selectedText, originalContent, languageType, styleType)

// The text of every top-level block that has text, each followed by a line
// break, trimmed as a whole; nested blocks and blocks without text (images,
// tables, AI blocks) and empty ones give nothing.
QString documentTopLevelText(const Document& document);

} // namespace mofan
