/*
 * Escapes text for HTML and wraps it in tags according to a block's formatting. All formatting is
 * taken from the first text operation of the block's stored "delta" and applied to the block as a
 * whole. Callers escape the text first and then pass it to applyRichMarks or applyPlainMarks,
 * which insert it as it is. The firstRun functions answer single questions about the same
 * operation.
 */
#include "publishing/conversion/html_marks.h"

#include "platform/editor/model/node.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace mofan {

namespace {

// A "retain" or "delete" count the editor's text takes.
bool isTextOperationCount(const Json& value)
{
    // Unsigned values are compared as unsigned, since a very large one could turn negative as
    // int64. Fractions such as 3.0 are no integers in the JSON and do not count.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= std::uint64_t(INT_MAX);
    return value.is_number_integer() && value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= INT_MAX;
}

// The attributes of the block's first text operation, read straight from the
// stored "delta" as the editor reads it (entries that are no operation do not
// count; a delete has none); null without one.
const Json& firstRunAttributes(const Node& block)
{
    // Returned by reference, so it has to outlive the call.
    static const Json kNoRunAttributes;
    const Json& delta = block.attribute("delta");
    if (!delta.is_array())
        return kNoRunAttributes;
    for (const Json& entry : delta) {
        if (!entry.is_object())
            continue;
        const auto insert = entry.find("insert");
        const auto retain = entry.find("retain");
        // A text insert counts even when it is empty, and so does a valid retain. For [{"insert":
        // "Hi ", "attributes": {"bold": true}}, {"insert": "you"}] the first entry is taken, and
        // all of "Hi you" becomes bold.
        const bool counts = (insert != entry.end() && insert->is_string())
            || (retain != entry.end() && isTextOperationCount(*retain));
        if (counts) {
            const auto attributes = entry.find("attributes");
            // Handed back unchecked: the attributes may be something other than an object, so
            // every reader tests that first.
            return attributes == entry.end() ? kNoRunAttributes : *attributes;
        }
        const auto del = entry.find("delete");
        // A delete that comes first ends the search without attributes, even if a formatted insert
        // follows.
        if (del != entry.end() && isTextOperationCount(*del))
            return kNoRunAttributes;
    }
    return kNoRunAttributes;
}

// Only the JSON value true sets a mark. The text "true" or the number 1 does not.
bool markIsTrue(const Json& attributes, const char* mark)
{
    if (!attributes.is_object())
        return false;
    const auto it = attributes.find(mark);
    return it != attributes.end() && it->is_boolean() && it->get<bool>();
}

bool firstRunMarkIsTrue(const Node& block, const char* mark)
{
    return markIsTrue(firstRunAttributes(block), mark);
}

QString hrefIn(const Json& attributes)
{
    if (!attributes.is_object())
        return {};
    const auto it = attributes.find("href");
    if (it == attributes.end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get_ref<const std::string&>());
}

QString wrappedInMark(const char* open, const QString& inner, const char* close)
{
    return QLatin1String(open) + inner + QLatin1String(close);
}

} // namespace

QString escapeHtml(const QString& text)
{
    // Most texts hold nothing to escape: they are given back unchanged.
    const bool plain = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == '&' || u == '<' || u == '>' || u == '"' || u == '\'' || u == '/';
    });
    if (plain)
        return text;
    // Qt's escape covers & < > "; the quote and slash follow.
    return text.toHtmlEscaped()
        .replace(QLatin1Char('\''), QLatin1String("&#x27;"))
        .replace(QLatin1Char('/'), QLatin1String("&#x2F;"));
}

// Single quotes stay as they are, so the result belongs in an attribute written with double
// quotes.
QString escapeHtmlAttribute(const QString& value)
{
    // & < > and ", as Qt escapes them.
    return value.toHtmlEscaped();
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
    return hrefIn(firstRunAttributes(block));
}

// Wraps from the inside out in a fixed order: link, bold, italic, underline, strikethrough. A bold
// link thus gives strong around a, and the order of the attributes in the JSON does not matter.
QString applyRichMarks(const Node& block, const QString& escapedText)
{
    const Json& run = firstRunAttributes(block);
    if (!run.is_object())
        return escapedText;
    QString out = escapedText;
    // A missing, empty or non-text href gives no link, and the other marks still apply.
    if (const QString href = hrefIn(run); !href.isEmpty()) {
        out = QLatin1String("<a class='pgc-link' data-content='mp'  data-source='outerLink' rel='noopener noreferrer' "
                            "target='_blank' href=\"")
            + escapeHtmlAttribute(href) + QLatin1String("\">") + out + QLatin1String("</a>");
    }
    if (markIsTrue(run, "bold"))
        out = wrappedInMark("<strong>", out, "</strong>");
    if (markIsTrue(run, "italic"))
        out = wrappedInMark("<em>", out, "</em>");
    if (markIsTrue(run, "underline"))
        out = wrappedInMark("<u>", out, "</u>");
    if (markIsTrue(run, "strikethrough"))
        out = wrappedInMark("<s>", out, "</s>");
    return out;
}

// The same nesting with fewer tags: the link is innermost, then b, then i. A run that is only
// underlined or struck through comes back as the bare text.
QString applyPlainMarks(const Node& block, const QString& escapedText)
{
    const Json& run = firstRunAttributes(block);
    if (!run.is_object())
        return escapedText;
    QString out = escapedText;
    if (const QString href = hrefIn(run); !href.isEmpty())
        out = QLatin1String("<a href=\"") + escapeHtmlAttribute(href) + QLatin1String("\">") + out + QLatin1String("</a>");
    if (markIsTrue(run, "bold"))
        out = wrappedInMark("<b>", out, "</b>");
    if (markIsTrue(run, "italic"))
        out = wrappedInMark("<i>", out, "</i>");
    return out;
}

} // namespace mofan
