#pragma once
// The stored JSON form of documents: {"document": <page block>}.
#include "platform/editor/model/document.h"
#include "platform/editor/model/document_format_error.h"

#include <string_view>

namespace mofan {

using EditorDocument = Document;

// Reads a decoded JSON object; throws DocumentFormatError on a wrong shape.
EditorDocument readEditorDocument(const Json& json);
// Decodes (records/json_parse.h, with its nesting and number limits) and
// reads a JSON text. Throws DocumentFormatError and nothing else, whatever
// the text.
EditorDocument readEditorDocumentText(std::string_view text);
Json writeEditorDocument(const EditorDocument& document);
// The compact text of writeEditorDocument (as Json::dump, invalid UTF-8
// replaced), written without building the value: what every save writes.
std::string writeEditorDocumentText(const EditorDocument& document);
EditorDocument blankEditorDocument(bool withInitialText = true);
bool isDocumentEmpty(const EditorDocument& document);

} // namespace mofan
