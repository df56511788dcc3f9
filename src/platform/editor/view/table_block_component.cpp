#include "platform/editor/view/table_block_component.h"

#include "platform/editor/model/node.h"
#include "platform/editor/model/table_node.h"
#include "platform/editor/view/editor_widget.h"

#include <QPainter>

#include <algorithm>

namespace mofan {

namespace {

constexpr qreal kGridLine = 1;

int sizeOf(const Node* cell, const char* key, int fallback)
{
    const auto value = cell ? readIntegral(cell->attribute(key)) : std::nullopt;
    return value && *value > 0 ? *value : fallback;
}

} // namespace

TableBlockComponent::TableBlockComponent(const BlockComponentContext& context, QWidget* parent)
    : BlockComponent(context, parent)
{
    syncChildren();
}

int TableBlockComponent::layoutFor(int)
{
    const Node& table = node();
    const QMarginsF padding = configuration().padding ? configuration().padding(table) : QMarginsF();
    const int columns = std::max(0, TableNode::columnCount(table).value_or(0));
    const int rows = std::max(0, TableNode::rowCount(table).value_or(0));

    std::vector<int> widths(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        widths[static_cast<std::size_t>(c)] = std::max(
            TableNode::minimumColumnWidth, sizeOf(TableNode::cellAt(table, c, 0), "width", TableNode::defaultColumnWidth));
    }
    std::vector<int> heights(static_cast<std::size_t>(rows), 0);
    for (BlockComponent* cell : childComponents()) {
        const int c = TableNode::cellColumn(cell->node()).value_or(0);
        const int r = TableNode::cellRow(cell->node()).value_or(0);
        if (c < 0 || c >= columns || r < 0 || r >= rows)
            continue;
        const int height = std::max(cell->heightAt(widths[static_cast<std::size_t>(c)]),
                                    sizeOf(&cell->node(), "height", TableNode::defaultRowHeight));
        heights[static_cast<std::size_t>(r)] = std::max(heights[static_cast<std::size_t>(r)], height);
    }

    const int left = qRound(padding.left());
    const int top = qRound(padding.top());
    columnEdges_.assign(1, left);
    for (const int width : widths)
        columnEdges_.push_back(columnEdges_.back() + width);
    rowEdges_.assign(1, top);
    for (const int height : heights)
        rowEdges_.push_back(rowEdges_.back() + height);

    std::vector<QRect>& rects = childRects();
    rects.clear();
    for (BlockComponent* cell : childComponents()) {
        const int c = std::clamp(TableNode::cellColumn(cell->node()).value_or(0), 0, std::max(0, columns - 1));
        const int r = std::clamp(TableNode::cellRow(cell->node()).value_or(0), 0, std::max(0, rows - 1));
        if (columns == 0 || rows == 0) {
            rects.push_back(QRect());
            continue;
        }
        rects.push_back(QRect(columnEdges_[static_cast<std::size_t>(c)], rowEdges_[static_cast<std::size_t>(r)],
                              widths[static_cast<std::size_t>(c)], heights[static_cast<std::size_t>(r)]));
    }
    return rowEdges_.back() + qCeil(padding.bottom());
}

QRectF TableBlockComponent::gridRect() const
{
    if (columnEdges_.empty() || rowEdges_.empty())
        return {};
    return QRectF(QPointF(columnEdges_.front(), rowEdges_.front()), QPointF(columnEdges_.back(), rowEdges_.back()));
}

void TableBlockComponent::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintWholeSelection(painter);
    const QColor color = editor().style().dividerColor;
    const QRectF grid = gridRect();
    for (const int x : columnEdges_)
        painter.fillRect(QRectF(x, grid.top(), kGridLine, grid.height() + kGridLine), color);
    for (const int y : rowEdges_)
        painter.fillRect(QRectF(grid.left(), y, grid.width() + kGridLine, kGridLine), color);
}

} // namespace mofan
