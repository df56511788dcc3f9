/*
 * Free functions for reading, writing, creating and testing documents, each passing straight on to
 * the Document method that does the work; format errors from the two readers reach the caller
 * unchanged.
 */
#include "platform/editor/model/editor_document.h"

namespace mofan {

EditorDocument readEditorDocument(const Json& json)
{
    return Document::fromJson(json);
}

EditorDocument readEditorDocumentText(std::string_view text)
{
    return Document::fromJsonText(text);
}

Json writeEditorDocument(const EditorDocument& document)
{
    return document.toJson();
}

std::string writeEditorDocumentText(const EditorDocument& document)
{
    return document.toJsonText();
}

EditorDocument blankEditorDocument(bool withInitialText)
{
    return Document::blank(withInitialText);
}

bool isDocumentEmpty(const EditorDocument& document)
{
    return document.isEmpty();
}

} // namespace mofan
