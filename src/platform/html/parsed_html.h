#pragma once
// One parse of an HTML text by the HTML5 parser (gumbo), freed with the
// object. It keeps the text's bytes, which the tree's original texts point
// into. Parse errors are not recorded: nothing reads them, and recording
// them costs memory that grows with the square of the nesting. gumbo is
// opened by the first parse rather than linked; the tree's helpers below
// call the library that parse opened.
#include <QtCore/QByteArray>

#include <gumbo.h>

namespace mofan {

class ParsedHtml {
public:
    explicit ParsedHtml(QByteArray utf8);
    ~ParsedHtml();
    ParsedHtml(const ParsedHtml&) = delete;
    ParsedHtml& operator=(const ParsedHtml&) = delete;

    // The <html> element; null only when the parser gave nothing (also when
    // the library cannot be opened).
    const GumboNode* root() const { return output_ ? output_->root : nullptr; }

private:
    QByteArray utf8_;
    GumboOutput* output_ = nullptr;
};

// gumbo_normalized_tagname.
const char* htmlTagName(GumboTag tag);
// gumbo_get_attribute: the element's attribute of that name, or null.
const GumboAttribute* htmlAttribute(const GumboVector& attributes, const char* name);
// gumbo_tag_from_original_text: the tag's name inside its original text.
void htmlTagFromOriginalText(GumboStringPiece* text);

} // namespace mofan
