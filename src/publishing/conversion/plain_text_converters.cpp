/*
 * Renders document blocks as unformatted text: a text block becomes its characters and a line
 * break, a table one line per grid row, while images, to-do items and toggle items add nothing.
 * The two functions at the end each make a fresh converter and give it to convertDocument, which
 * walks the document and calls these renderings in turn. The two final converters add the
 * numbered-list rendering the shared base lacks, and both pass it on to the bulleted one.
 */
#include "publishing/conversion/plain_text_converters.h"

#include "platform/editor/model/node.h"
#include "publishing/conversion/table_grid.h"
#include "workspace/models/document_walk.h"

#include <utility>

namespace mofan {

namespace {

QString plainTextLine(const Node& block)
{
    return blockPlainText(block) + QLatin1Char('\n');
}

} // namespace

QString PlainTextConverter::renderParagraph(const Node& block)
{
    return plainTextLine(block);
}

QString PlainTextConverter::renderHeading(const Node& block)
{
    return plainTextLine(block);
}

QCoro::Task<QString> PlainTextConverter::renderImage(const Node& /*block*/, OutsideHeaders /*headers*/)
{
    co_return QString();
}

QString PlainTextConverter::renderTodoList()
{
    return {};
}

QString PlainTextConverter::renderQuote(const Node& block)
{
    return plainTextLine(block);
}

QString PlainTextConverter::renderTable(const Node& block)
{
    const TableGrid grid = readTableGrid(block);
    // One slot per grid position, empty at first, so a position without a cell still gives its
    // space. In a grid of 2 rows by 3 columns the cell at row 1, column 2 goes to slot 1 * 3 + 2 =
    // 5.
    std::vector<QString> texts(std::size_t(grid.rows * grid.columns));
    for (const PlacedTableCell& cell : grid.cells)
        texts[grid.indexOf(cell.row, cell.column)] = blockPlainText(*cell.text);
    QString out;
    for (qint64 row = 0; row < grid.rows; ++row) {
        for (qint64 column = 0; column < grid.columns; ++column) {
            out += texts[grid.indexOf(row, column)];
            // The space follows the last column too: cells "a" and "b" give "a b " before the line
            // break.
            out += QLatin1Char(' ');
        }
        out += QLatin1Char('\n');
    }
    return out;
}

QString PlainTextConverter::renderToggleList()
{
    return {};
}

QString PlainTextConverter::renderDivider()
{
    return QStringLiteral("\n");
}

QString PlainTextConverter::renderCode(const Node& block)
{
    return plainTextLine(block);
}

QString PlainTextConverter::renderBulletedList(const std::vector<const Node*>& items)
{
    QString out;
    for (const Node* item : items) {
        out += blockPlainText(*item);
        out += QLatin1Char('\n');
    }
    return out;
}

QString VideoDescriptionConverter::renderNumberedList(const std::vector<const Node*>& items)
{
    return renderBulletedList(items);
}

QString XhsTextConverter::renderNumberedList(const std::vector<const Node*>& items)
{
    return renderBulletedList(items);
}

QCoro::Task<QString> videoDescriptionFromDocument(Nullable<QString> content, OutsideHeaders headers)
{
    auto converter = std::make_unique<VideoDescriptionConverter>();
    // Ownership of the converter passes to convertDocument, which keeps it until the last block is
    // rendered.
    QString text = co_await convertDocument(std::move(converter), std::move(content), std::move(headers));
    co_return text;
}

QCoro::Task<QString> xhsContentFromDocument(Nullable<QString> content, OutsideHeaders headers)
{
    auto converter = std::make_unique<XhsTextConverter>();
    QString text = co_await convertDocument(std::move(converter), std::move(content), std::move(headers));
    co_return text;
}

} // namespace mofan
