/*
 * Builds a tree of elements and text nodes by value and turns it into one string. A node is text
 * exactly when its tag is empty, and the two factory functions fill either the tag or the text.
 * The mutators return the node itself so that calls can be chained, and serialisation walks the
 * tree depth first, adding to one shared string.
 */
#include "platform/editor/convert/html_node.h"

#include <QtCore/QSet>

namespace mofan {

namespace {

bool isVoidElement(const QString& tag)
{
    static const QSet<QString> voids = {
        QStringLiteral("area"),  QStringLiteral("base"),  QStringLiteral("basefont"), QStringLiteral("bgsound"),
        QStringLiteral("br"),    QStringLiteral("col"),   QStringLiteral("embed"),    QStringLiteral("frame"),
        QStringLiteral("hr"),    QStringLiteral("img"),   QStringLiteral("input"),    QStringLiteral("keygen"),
        QStringLiteral("link"),  QStringLiteral("meta"),  QStringLiteral("param"),    QStringLiteral("source"),
        QStringLiteral("track"), QStringLiteral("wbr"),
    };
    return voids.contains(tag);
}

// Ampersands and no-break spaces are replaced in both modes, quotes only in attribute values,
// angle brackets only in text. So 5 > 4 becomes 5 &gt; 4 as text but stays unchanged as an
// attribute value.
QString escaped(const QString& text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case 0xA0:
            out += QStringLiteral("&nbsp;");
            break;
        case '"':
            out += attribute ? QStringLiteral("&quot;") : QStringLiteral("\"");
            break;
        case '<':
            out += attribute ? QStringLiteral("<") : QStringLiteral("&lt;");
            break;
        case '>':
            out += attribute ? QStringLiteral(">") : QStringLiteral("&gt;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

HtmlNode HtmlNode::element(QString tag)
{
    HtmlNode node;
    node.tag_ = std::move(tag);
    return node;
}

HtmlNode HtmlNode::text(QString text)
{
    HtmlNode node;
    node.text_ = std::move(text);
    return node;
}

HtmlNode& HtmlNode::setAttribute(const QString& name, const QString& value)
{
    // The search keeps names unique: setting href, title and href again leaves two pairs, with
    // href still first.
    for (auto& [existing, existingValue] : attributes_) {
        if (existing == name) {
            existingValue = value;
            return *this;
        }
    }
    attributes_.emplace_back(name, value);
    return *this;
}

HtmlNode& HtmlNode::append(HtmlNode child)
{
    children_.push_back(std::move(child));
    return *this;
}

HtmlNode& HtmlNode::append(std::vector<HtmlNode> children)
{
    // The vector is the function's own copy, so moving the nodes out of it leaves a caller's
    // vector untouched.
    for (auto& child : children)
        children_.push_back(std::move(child));
    return *this;
}

QString HtmlNode::outerHtml() const
{
    QString out;
    writeTo(out);
    return out;
}

void HtmlNode::writeTo(QString& out) const
{
    if (isText()) {
        out += escapeText(text_);
        return;
    }
    out += QLatin1Char('<') + tag_;
    for (const auto& [name, value] : attributes_)
        out += QLatin1Char(' ') + name + QStringLiteral("=\"") + escapeAttribute(value) + QLatin1Char('"');
    out += QLatin1Char('>');
    // Children of a void element are never written, because this returns before the loop.
    if (isVoidElement(tag_))
        return;
    for (const auto& child : children_)
        child.writeTo(out);
    out += QStringLiteral("</") + tag_ + QLatin1Char('>');
}

QString HtmlNode::escapeText(const QString& text)
{
    return escaped(text, false);
}

QString HtmlNode::escapeAttribute(const QString& value)
{
    return escaped(value, true);
}

} // namespace mofan
