#pragma once
// A small HTML tree for writing: elements with ordered attributes and
// children, and text. outerHtml() follows the standard fragment
// serialisation: void elements without an end tag, attribute values in double
// quotes, text and attribute values escaped.
#include <QtCore/QString>

#include <utility>
#include <vector>

namespace mofan {

class HtmlNode {
public:
    static HtmlNode element(QString tag);
    static HtmlNode text(QString text);

    bool isText() const { return tag_.isEmpty(); }
    const QString& tag() const { return tag_; }

    // Appends or replaces an attribute (its place stays where it was first set).
    HtmlNode& setAttribute(const QString& name, const QString& value);
    HtmlNode& append(HtmlNode child);
    HtmlNode& append(std::vector<HtmlNode> children);
    const std::vector<HtmlNode>& children() const { return children_; }

    QString outerHtml() const;
    void writeTo(QString& out) const;

    static QString escapeText(const QString& text);
    static QString escapeAttribute(const QString& value);

private:
    QString tag_;
    QString text_;
    std::vector<std::pair<QString, QString>> attributes_;
    std::vector<HtmlNode> children_;
};

} // namespace mofan
