#pragma once
// Document to HTML for the clipboard: the standard block encoders (paragraph,
// bulleted, numbered and to-do lists, quote, heading, image, table, divider);
// blocks of any other type are left out with their children. No html, head
// or body element is written and every line feed is removed.
#include <QtCore/QString>

namespace mofan {

class Document;

QString encodeDocumentHtml(const Document& document);

} // namespace mofan
