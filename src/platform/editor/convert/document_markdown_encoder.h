#pragma once
// Document to markdown (the text that export hands to the PDF and Word
// converters): the standard block encoders (paragraph, heading, bulleted,
// numbered and to-do lists, quote, code, image, table, divider); blocks of
// any other type are left out. Children follow their block, every non-empty
// line indented with a tab. Colours are not written.
#include <QtCore/QString>

namespace mofan {

class Document;

QString encodeDocumentMarkdown(const Document& document);

} // namespace mofan
