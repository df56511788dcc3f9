#pragma once
// The one conversion of markdown (AI answers, generated text) to an editor
// document: the given block parsers first, in their order, then the editor's
// standard ones; no inline syntax beyond the standard. Every caller passes
// the code-block parser (platform/editor/convert/code_block_parser.h).
#include "platform/editor/convert/markdown_block_parser.h"
#include "platform/editor/model/document.h"

#include <QString>

#include <vector>

namespace mofan {

// Throws ConversionError for text nested deeper than a document may be.
Document markdownToEditorDocument(const QString& markdown, std::vector<MarkdownBlockParser> parsers);

} // namespace mofan
