#pragma once
// Markdown to document (AI answers, generated articles): paragraphs (one per
// line), headings, quotes, dividers, images, bulleted, numbered and to-do
// lists, tables, and raw HTML blocks through the HTML decoder; bold, italic,
// strikethrough, underline ("<u>"), inline code and links. Each element goes
// to the first parser that claims it, the extra ones first; an element that
// no parser claims keeps its text as paragraphs.
#include "platform/editor/convert/markdown_block_parser.h"
#include "platform/editor/model/document.h"

#include <vector>

namespace mofan {

class MarkdownDocumentDecoder {
public:
    explicit MarkdownDocumentDecoder(std::vector<MarkdownBlockParser> extraParsers = {});

    // Throws ConversionError for text nested deeper than a document may be.
    Document decode(const QString& markdown) const;

    // For parsers: the blocks of block elements (nested lists, a quote's content).
    Node::Children blocks(const std::vector<MarkdownElement>& elements) const;
    Node::Children blocks(const MarkdownElement& element) const;
    // For parsers: the inline content of an element as one text, its line
    // breaks kept as "\n" and its images left out.
    Delta inlineDelta(const MarkdownElement& element) const;

private:
    std::vector<MarkdownBlockParser> parsers_;
};

Document decodeMarkdownDocument(const QString& markdown, std::vector<MarkdownBlockParser> extraParsers = {});

} // namespace mofan
