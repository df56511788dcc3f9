#pragma once
// Markdown parsed into a small tree named the way HTML names the same things,
// so that block parsers read it like the HTML a markdown renderer would give:
// "p", "h1".."h6", "blockquote", "ul", "ol" (with "start" when not 1), "li"
// (a task item has the class "task-list-item" and a first "input" child of
// type "checkbox", "checked" when ticked), "hr", "pre" holding "code" (with
// the class "language-<name>" when the fence names a language), "table",
// "thead", "tbody", "tr", "th", "td", "html" (a raw HTML block, its text as
// written), and inline "em", "strong", "del", "u", "code", "a" (href),
// "img" (src; its alt text as children), "br". Text nodes have no tag; a soft
// line break is a "\n" in the text.
#include <QtCore/QString>

#include <utility>
#include <vector>

namespace mofan {

struct MarkdownElement {
    QString tag;   // empty for a text node
    QString text;  // a text node's text
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<MarkdownElement> children;

    bool isText() const { return tag.isEmpty(); }
    bool hasAttribute(const QString& name) const;
    // The attribute's value, "" when absent.
    QString attribute(const QString& name) const;
    // The text of all descendants.
    QString textContent() const;

    // The document as a "body" element. Throws ConversionError when md4c
    // fails or the text nests deeper than a document may.
    static MarkdownElement parse(const QString& markdown);
};

} // namespace mofan
