#pragma once
// HTML to document for pasted content: the text is parsed by the HTML5 rules
// (so malformed HTML is repaired, never refused) and its body becomes
// paragraphs, headings, lists, quotes, images and tables with inline
// formatting (bold, italic, underline, strikethrough, code, links, colours).
#include <QtCore/QString>

namespace mofan {

class Document;

// Throws ConversionError only for HTML nested far deeper than any document.
Document decodeHtmlDocument(const QString& html);

} // namespace mofan
