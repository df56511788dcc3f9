#pragma once
// One parse of an HTML text by the HTML5 parser (gumbo), freed with the
// object. It keeps the text's bytes, which the tree's original texts point
// into. Parse errors are not recorded: nothing reads them, and recording
// them costs memory that grows with the square of the nesting.
#include <QtCore/QByteArray>

#include <gumbo.h>

namespace mofan {

class ParsedHtml {
public:
    explicit ParsedHtml(QByteArray utf8);
    ~ParsedHtml();
    ParsedHtml(const ParsedHtml&) = delete;
    ParsedHtml& operator=(const ParsedHtml&) = delete;

    // The <html> element; null only when the parser gave nothing.
    const GumboNode* root() const { return output_ ? output_->root : nullptr; }

private:
    QByteArray utf8_;
    GumboOutput* output_ = nullptr;
};

} // namespace mofan
