#include "publishing/conversion/html_marks.h"

#include "platform/editor/model/node.h"

namespace mofan {

namespace {

// The attributes of the block's first text operation; null without one.
const Json& firstRunAttributes(const Node& block)
{
    static const Json kNoRunAttributes;
    const auto delta = block.delta();
    if (!delta || delta->operations().empty())
        return kNoRunAttributes;
    return delta->operations().front().attributes;
}

bool firstRunMarkIsTrue(const Node& block, const char* mark)
{
    const Json& attributes = firstRunAttributes(block);
    if (!attributes.is_object())
        return false;
    const auto it = attributes.find(mark);
    return it != attributes.end() && it->is_boolean() && it->get<bool>();
}

QString wrappedInMark(const char* open, const QString& inner, const char* close)
{
    return QLatin1String(open) + inner + QLatin1String(close);
}

} // namespace

QString escapeHtml(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#x27;");
            break;
        case '/':
            out += QLatin1String("&#x2F;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString escapeHtmlAttribute(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool firstRunIsBold(const Node& block)
{
    return firstRunMarkIsTrue(block, "bold");
}

bool firstRunIsItalic(const Node& block)
{
    return firstRunMarkIsTrue(block, "italic");
}

bool firstRunHasUnderline(const Node& block)
{
    return firstRunMarkIsTrue(block, "underline");
}

bool firstRunHasStrikethrough(const Node& block)
{
    return firstRunMarkIsTrue(block, "strikethrough");
}

QString firstRunHref(const Node& block)
{
    const Json& attributes = firstRunAttributes(block);
    if (!attributes.is_object())
        return {};
    const auto it = attributes.find("href");
    if (it == attributes.end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get_ref<const std::string&>());
}

QString applyRichMarks(const Node& block, const QString& escapedText)
{
    QString out = escapedText;
    if (const QString href = firstRunHref(block); !href.isEmpty()) {
        out = QLatin1String("<a class='pgc-link' data-content='mp'  data-source='outerLink' rel='noopener noreferrer' "
                            "target='_blank' href=\"")
            + escapeHtmlAttribute(href) + QLatin1String("\">") + out + QLatin1String("</a>");
    }
    if (firstRunIsBold(block))
        out = wrappedInMark("<strong>", out, "</strong>");
    if (firstRunIsItalic(block))
        out = wrappedInMark("<em>", out, "</em>");
    if (firstRunHasUnderline(block))
        out = wrappedInMark("<u>", out, "</u>");
    if (firstRunHasStrikethrough(block))
        out = wrappedInMark("<s>", out, "</s>");
    return out;
}

QString applyPlainMarks(const Node& block, const QString& escapedText)
{
    QString out = escapedText;
    if (const QString href = firstRunHref(block); !href.isEmpty())
        out = QLatin1String("<a href=\"") + escapeHtmlAttribute(href) + QLatin1String("\">") + out + QLatin1String("</a>");
    if (firstRunIsBold(block))
        out = wrappedInMark("<b>", out, "</b>");
    if (firstRunIsItalic(block))
        out = wrappedInMark("<i>", out, "</i>");
    return out;
}

} // namespace mofan
