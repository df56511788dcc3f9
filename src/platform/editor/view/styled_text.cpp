/*
 * Turns a block's delta into one plain string and a list of format ranges over it. Each insert
 * operation adds its text and gets its format from its attributes laid over the base format. The
 * attributes are applied in a fixed order, so where two set the same property the later one wins.
 * An attribute of the wrong JSON type counts as absent.
 */
#include "platform/editor/view/styled_text.h"

#include "platform/editor/model/node.h"
#include "platform/editor/view/editor_style.h"

namespace mofan {

namespace {

// Only a JSON true counts; 1 or "true" reads as off.
bool isOn(const Json& attributes, const char* key)
{
    const auto it = attributes.find(key);
    return it != attributes.end() && it->is_boolean() && it->get<bool>();
}

QString textOf(const Json& attributes, const char* key)
{
    const auto it = attributes.find(key);
    return it != attributes.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

qreal pixelSizeOf(const QTextCharFormat& format)
{
    const QVariant size = format.property(QTextFormat::FontPixelSize);
    return size.isValid() ? size.toReal() : format.font().pixelSize();
}

// Rounds to whole pixels and never goes below 1, as Qt takes no font size of zero: 13.6 becomes
// 14, 0.3 becomes 1.
void setPixelSize(QTextCharFormat& format, qreal size)
{
    format.setProperty(QTextFormat::FontPixelSize, qMax(1, qRound(size)));
}

} // namespace

QTextCharFormat formatForAttributes(const Json& attributes, const Node& node, const EditorStyle& style,
                                    const QTextCharFormat& base)
{
    QTextCharFormat format = base;
    if (!attributes.is_object() || attributes.empty())
        return format;
    if (isOn(attributes, "bold"))
        format.setFontWeight(style.boldWeight);
    if (isOn(attributes, "italic"))
        format.setFontItalic(true);
    if (isOn(attributes, "underline"))
        format.setFontUnderline(true);
    if (isOn(attributes, "strikethrough"))
        format.setFontStrikeOut(true);
    if (const QString family = textOf(attributes, "font_family"); !family.isEmpty())
        format.setFontFamilies(QStringList{family});
    // The stored size is unscaled: 20 with a scale factor of 1.5 gives 30. Sizes outside the range
    // keep the base size.
    if (const auto size = attributes.find("font_size"); size != attributes.end() && size->is_number()) {
        const double value = size->get<double>();
        if (value > 0 && value < 1000)
            setPixelSize(format, value * style.textScaleFactor);
    }
    // Runs after the family and size above, so the delta applies to the final size (30 with a
    // delta of -2 gives 28) and the code family replaces the chosen one.
    if (isOn(attributes, "code")) {
        setPixelSize(format, qMax<qreal>(0, pixelSizeOf(format) + style.codeFontSizeDelta));
        if (!style.codeFontFamily.isEmpty())
            format.setFontFamilies(QStringList{style.codeFontFamily});
        format.setForeground(style.codeColor);
        format.setBackground(style.codeBackground);
    }
    // Explicit colours come after inline code to replace its colours; one that cannot be resolved
    // leaves the earlier colour.
    if (const QString color = textOf(attributes, "font_color"); !color.isEmpty()) {
        if (const auto value = style.colorOf(node, color))
            format.setForeground(*value);
    }
    if (const QString color = textOf(attributes, "bg_color"); !color.isEmpty()) {
        if (const auto value = style.colorOf(node, color))
            format.setBackground(*value);
    }
    // Last, so the link colour wins over "font_color"; the background stays.
    if (const QString href = textOf(attributes, "href"); !href.isEmpty()) {
        format.setFontUnderline(true);
        format.setForeground(style.linkColor);
        format.setAnchor(true);
        format.setAnchorHref(href);
    }
    return format;
}

StyledText styledTextOf(const Delta& delta, const Node& node, const EditorStyle& style, const QTextCharFormat& base)
{
    StyledText styled;
    for (const DeltaOperation& op : delta.operations()) {
        if (!op.isInsert() || op.text.isEmpty())
            continue;
        // Ranges follow each other without overlap: "ab" and "cde" give start 0, length 2 and
        // start 2, length 3.
        const int start = static_cast<int>(styled.text.size());
        styled.text += op.text;
        QTextLayout::FormatRange range;
        range.start = start;
        range.length = static_cast<int>(op.text.size());
        range.format = formatForAttributes(op.attributes, node, style, base);
        styled.formats.push_back(range);
    }
    return styled;
}

} // namespace mofan
