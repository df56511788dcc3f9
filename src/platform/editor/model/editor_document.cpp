#include "platform/editor/model/editor_document.h"

namespace mofan {

EditorDocument readEditorDocument(const Json& json)
{
    return Document::fromJson(json);
}

EditorDocument readEditorDocumentText(std::string_view text)
{
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& error) {
        throw DocumentFormatError(std::string("the document text is no JSON: ") + error.what());
    }
    return Document::fromJson(json);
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
