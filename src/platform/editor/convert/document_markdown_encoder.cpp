/*
 * Builds markdown by going through the blocks recursively and joining strings. Each block type
 * writes its own marker, its inline text and its line end; the top-level loop adds nothing between
 * blocks, so those line ends are all that separates them. Child blocks are encoded first and then
 * indented as one piece of text, which makes the indentation grow by itself with the nesting.
 */
#include "platform/editor/convert/document_markdown_encoder.h"

#include "platform/editor/convert/block_values.h"
#include "platform/editor/model/document.h"
#include "platform/editor/model/table_node.h"

namespace mofan {

namespace {

// One insert framed by the markers of its attributes.
QString inlineMarkdown(const DeltaOperation& insert)
{
    const Json& attributes = insert.hasAttributes() ? insert.attributes : Json::object();
    const bool bold = isTrueAttribute(attributes, "bold");
    const bool italic = isTrueAttribute(attributes, "italic");
    const bool strikethrough = isTrueAttribute(attributes, "strikethrough");
    const bool underline = isTrueAttribute(attributes, "underline");
    const bool code = isTrueAttribute(attributes, "code");
    const auto href = attributes.find("href");
    const bool link = href != attributes.end() && href->is_string();

    const QString emphasis = bold && italic ? QStringLiteral("***")
        : bold                              ? QStringLiteral("**")
        : italic                            ? QStringLiteral("_")
                                            : QString();
    // The markers open in this order and close in the reverse one, so that they nest properly.
    // Bold, struck-through "a" gives "**~~a~~**". The emphasis marker reads the same at both ends
    // and is therefore simply repeated.
    QString out = emphasis;
    if (strikethrough)
        out += QStringLiteral("~~");
    if (underline)
        out += QStringLiteral("<u>");
    if (code)
        out += QLatin1Char('`');
    if (link)
        out += QLatin1Char('[');
    out += insert.text;
    if (link)
        out += QStringLiteral("](") + QString::fromStdString(href->get<std::string>()) + QLatin1Char(')');
    if (code)
        out += QLatin1Char('`');
    if (underline)
        out += QStringLiteral("</u>");
    if (strikethrough)
        out += QStringLiteral("~~");
    return out + emphasis;
}

QString inlineText(const Node& block)
{
    QString out;
    if (const auto delta = block.delta()) {
        for (const auto& op : delta->operations()) {
            if (op.isInsert())
                out += inlineMarkdown(op);
        }
    }
    return out;
}

// Puts one tab before each line that has text. "a\nb\n" splits into "a", "b" and an empty last
// piece, which stays empty, so no stray tab follows the last line feed. A grandchild's lines pass
// through here twice and get two tabs.
QString indented(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (!line.isEmpty())
            line.prepend(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

class MarkdownEncoder {
public:
    // The block's markdown; inTableCell leaves out the paragraph's line end.
    QString encode(const Node& block, bool inTableCell = false) const
    {
        const QString& type = block.type();
        // Looks at siblings only: the last block inside its parent counts as not followed, even
        // when the parent has a block after it.
        const bool followed = block.next() != nullptr;
        const QString lineEnd = followed ? QStringLiteral("\n") : QString();
        // A table row has to stay on one line, so a paragraph in a cell must not bring its line
        // end along.
        if (type == QStringLiteral("paragraph"))
            return inlineText(block) + (inTableCell ? QString() : QStringLiteral("\n")) + children(block);
        if (type == QStringLiteral("heading")) {
            const auto level = readIntegral(block.attribute("level"));
            // The level is held between 1 and 6, with 1 when it is missing: 0 gives one "#", 9
            // gives six.
            return QString(std::max(1, std::min(level.value_or(1), 6)), QLatin1Char('#')) + QLatin1Char(' ')
                + inlineText(block) + lineEnd;
        }
        if (type == QStringLiteral("bulleted_list"))
            return QStringLiteral("* ") + inlineText(block) + QLatin1Char('\n') + children(block);
        if (type == QStringLiteral("numbered_list")) {
            const Json& number = block.attribute("number");
            // A stored number 3 gives "3. "; without a number the item starts with "1. ".
            return (number.is_null() ? QStringLiteral("1") : attributeText(number)) + QStringLiteral(". ") + inlineText(block)
                + QLatin1Char('\n') + children(block);
        }
        if (type == QStringLiteral("todo_list")) {
            return (isTrueAttribute(block.attributes(), "checked") ? QStringLiteral("- [x] ") : QStringLiteral("- [ ] "))
                + inlineText(block) + QLatin1Char('\n') + children(block);
        }
        if (type == QStringLiteral("quote"))
            return QStringLiteral("> ") + inlineText(block) + QLatin1Char('\n') + children(block);
        if (type == QStringLiteral("code")) {
            // Takes the plain text and not inlineText, because inline markers inside a fence would
            // show up as characters of the code.
            return QStringLiteral("```") + attributeText(block.attribute("language")) + QLatin1Char('\n') + block.plainText()
                + QStringLiteral("\n```") + lineEnd;
        }
        if (type == QStringLiteral("image")) {
            // A line end before the next block: glued to the image's line, a
            // heading or list after it would be read as the image's text.
            return QStringLiteral("![](") + attributeText(block.attribute("url")) + QLatin1Char(')') + lineEnd;
        }
        if (type == QStringLiteral("table")) {
            // A blank line ends the table: md4c would read the next line as
            // one more row, even a heading or a code fence.
            return table(block) + (followed ? QStringLiteral("\n\n") : QString());
        }
        if (type == QStringLiteral("divider"))
            return QStringLiteral("---\n");
        return {};
    }

private:
    // A child's text is already complete, with its own children indented, when this level adds its
    // tab.
    QString children(const Node& block) const
    {
        QString out;
        for (const auto& child : block.children())
            out += encode(*child);
        return indented(out);
    }

    QString table(const Node& block) const
    {
        const int rows = TableNode::rowCount(block).value_or(0);
        const int columns = TableNode::columnCount(block).value_or(0);
        QStringList lines;
        for (int r = 0; r < rows; ++r) {
            QString line;
            for (int c = 0; c < columns; ++c) {
                QString cell;
                if (const Node* node = TableNode::cellAt(block, c, r)) {
                    for (const auto& content : node->children())
                        cell += encode(*content, true);
                }
                // An empty or missing cell is written as a single space, so every row keeps the
                // same number of columns. "a" beside an empty cell gives "|a| |" once the closing
                // bar is added.
                line += QLatin1Char('|') + (cell.isEmpty() ? QStringLiteral(" ") : cell);
            }
            lines << line + QLatin1Char('|');
            // One dash a column; the PDF export widens it for md4c itself.
            if (r == 0)
                lines << QStringLiteral("|-").repeated(columns) + QLatin1Char('|');
        }
        // No line feed follows the last row; the caller adds the blank line when another block
        // comes next.
        return lines.join(QLatin1Char('\n'));
    }
};

} // namespace

QString encodeDocumentMarkdown(const Document& document)
{
    const MarkdownEncoder encoder;
    QString markdown;
    for (const auto& child : document.root().children())
        markdown += encoder.encode(*child);
    return markdown;
}

} // namespace mofan
