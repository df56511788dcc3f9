#include "platform/editor/model/editor_document.h"

#include "records/json_parse.h"

namespace mofan {

EditorDocument readEditorDocument(const Json& json)
{
    return Document::fromJson(json);
}

EditorDocument readEditorDocumentText(std::string_view text)
{
    Json json;
    try {
        json = parseJsonText(text);
    } catch (const JsonParseError& error) {
        throw DocumentFormatError(std::string("the document text is no JSON: ") + error.what());
    }
    return Document::fromJson(std::move(json));
}

Json writeEditorDocument(const EditorDocument& document)
{
    return document.toJson();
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
