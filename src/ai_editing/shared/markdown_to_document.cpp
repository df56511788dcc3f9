/*
 * Passes the text to the editor's markdown decoder, moving the parser list instead of copying it.
 */
#include "ai_editing/shared/markdown_to_document.h"

#include "platform/editor/convert/markdown_document_decoder.h"

namespace mofan {

Document markdownToEditorDocument(const QString& markdown, std::vector<MarkdownBlockParser> parsers)
{
    return decodeMarkdownDocument(markdown, std::move(parsers));
}

} // namespace mofan
