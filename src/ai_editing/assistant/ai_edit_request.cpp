/*
 * Prepares the data of an AI edit call: fromNode() copies the node's attributes into a plain
 * record and toJson() writes that record under the request's own key names. The document text
 * comes in from the caller, and documentTopLevelText() can gather it.
 */
#include "ai_editing/assistant/ai_edit_request.h"

#include "editor/ai/ai_assistant_node.h"
#include "platform/editor/model/document.h"
#include "platform/editor/model/node.h"
#include "records/json_read.h"

namespace mofan {

namespace {

// Null and empty are treated alike: the key is left out, not sent as null or "".
void putUnlessEmpty(Json& body, const char* key, const Nullable<QString>& value)
{
    if (value.hasValue() && !value->isEmpty())
        body[key] = jsonText(*value);
}

} // namespace

AiEditRequest AiEditRequest::fromNode(const Node& node, QString originalContent)
{
    const Json& attributes = node.attributes();
    AiEditRequest request;
    request.type = readText(attributes, aiNode::kOperationType);
    request.content = readText(attributes, aiNode::kInputText);
    request.selectedText = readNullableText(attributes, aiNode::kSelectedText);
    request.originalContent = std::move(originalContent);
    request.languageType = readNullableText(attributes, aiNode::kLanguageType);
    request.styleType = readNullableText(attributes, aiNode::kStyleType);
    return request;
}

Json AiEditRequest::toJson() const
{
    Json body = Json::object();
    // Unlike the four below, these two keys are written even when their text is empty.
    body["content"] = jsonText(content);
    body["type"] = jsonText(type);
    putUnlessEmpty(body, "selected_text", selectedText);
    putUnlessEmpty(body, "original_content", originalContent);
    putUnlessEmpty(body, "language_type", languageType);
    putUnlessEmpty(body, "style_type", styleType);
    return body;
}

QString documentTopLevelText(const Document& document)
{
    QString text;
    for (const auto& block : document.root().children()) {
        if (!block->hasDelta())
            continue;
        const QString blockText = block->plainText();
        if (blockText.isEmpty())
            continue;
        // Blocks "A", "" and "B" build "A\nB\n", and the final trim leaves "A\nB".
        text += blockText;
        text += QLatin1Char('\n');
    }
    return text.trimmed();
}

} // namespace mofan
