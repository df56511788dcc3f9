/*
 * Lays a table's cells out in a grid, paints their colours and the grid lines, and manages the
 * optional menu handles on its edges. Layout turns the column widths and row heights into two
 * lists of edge positions; cell rects, handle positions and painting are all derived from these
 * lists. They are therefore empty until the first layout, and each holds one entry more than there
 * are columns or rows. Handles are made or renewed at the end of a layout and shown or hidden by
 * hover and by a count of open menus.
 */
#include "platform/editor/view/table_block_component.h"

#include "platform/editor/model/node.h"
#include "platform/editor/model/table_node.h"
#include "platform/editor/view/editor_widget.h"

#include <QPainter>

#include <algorithm>

namespace mofan {

namespace {

constexpr qreal kGridLine = 1;
// Room before the grid's top and start edges for the handles centred on them.
constexpr int kHandleRoom = 12;

// A missing cell, a missing or non-integral value, and zero or less all give the fallback.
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

// The offered width is ignored: a table is as wide as its columns. Widths are settled first,
// because a cell's height depends on the width it is given, then row heights, then edges, and the
// rects last.
int TableBlockComponent::layoutFor(int)
{
    const Node& table = node();
    const QMarginsF padding = configuration().padding ? configuration().padding(table) : QMarginsF();
    const int columns = std::max(0, TableNode::columnCount(table).value_or(0));
    const int rows = std::max(0, TableNode::rowCount(table).value_or(0));

    std::vector<int> widths(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        // Only the cell in row 0 decides the column's width; a "width" on lower cells has no
        // effect.
        widths[static_cast<std::size_t>(c)] = std::max(
            TableNode::minimumColumnWidth, sizeOf(TableNode::cellAt(table, c, 0), "width", TableNode::defaultColumnWidth));
    }
    std::vector<int> heights(static_cast<std::size_t>(rows), 0);
    for (BlockComponent* cell : childComponents()) {
        const int c = TableNode::cellColumn(cell->node()).value_or(0);
        const int r = TableNode::cellRow(cell->node()).value_or(0);
        if (c < 0 || c >= columns || r < 0 || r >= rows)
            continue;
        // A stored "height" is a lower limit, not a fixed size: a cell that needs 52 with a stored
        // 40 makes the row at least 52 high.
        const int height = std::max(cell->heightAt(widths[static_cast<std::size_t>(c)]),
                                    sizeOf(&cell->node(), "height", TableNode::defaultRowHeight));
        heights[static_cast<std::size_t>(r)] = std::max(heights[static_cast<std::size_t>(r)], height);
    }

    const int room = hasHandles() ? kHandleRoom : 0;
    const int left = qRound(padding.left()) + room;
    const int top = qRound(padding.top()) + room;
    // Edges are running sums: a left of 12 with widths 100 and 160 gives 12, 112 and 272.
    columnEdges_.assign(1, left);
    for (const int width : widths)
        columnEdges_.push_back(columnEdges_.back() + width);
    rowEdges_.assign(1, top);
    for (const int height : heights)
        rowEdges_.push_back(rowEdges_.back() + height);

    std::vector<QRect>& rects = childRects();
    rects.clear();
    // Every child gets exactly one rect, in child order, so the lists stay paired. A cell with a
    // position outside the grid is clamped to the nearest column and row, and a table without
    // columns or rows gives empty rects.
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
    // Needs the new edges, both to compare the handle counts and to place the handles.
    syncHandles();
    return rowEdges_.back() + qCeil(padding.bottom());
}

bool TableBlockComponent::hasHandles() const
{
    return static_cast<bool>(builder().tableMenuBuilder);
}

// Null entries are left out, so a place in the returned list equals the column or row index only
// while every handle exists.
std::vector<QWidget*> TableBlockComponent::handles(TableDirection direction) const
{
    std::vector<QWidget*> list;
    for (const auto& handle : direction == TableDirection::col ? columnHandles_ : rowHandles_) {
        if (handle)
            list.push_back(handle);
    }
    return list;
}

// Keeps the existing handles while their number fits the grid and all are alive; otherwise drops
// them all and builds new ones, since each handle's context carries a fixed index.
void TableBlockComponent::syncHandles()
{
    const std::size_t columns = columnEdges_.empty() ? 0 : columnEdges_.size() - 1;
    const std::size_t rows = rowEdges_.empty() ? 0 : rowEdges_.size() - 1;
    const bool fresh = columnHandles_.size() == columns && rowHandles_.size() == rows
        && std::ranges::all_of(columnHandles_, [](const auto& h) { return !h.isNull(); })
        && std::ranges::all_of(rowHandles_, [](const auto& h) { return !h.isNull(); });
    if (!hasHandles() || !fresh) {
        // A handle may be inside its own menu's handler: it goes later.
        for (auto* list : {&columnHandles_, &rowHandles_}) {
            for (const auto& handle : *list) {
                if (handle) {
                    // Hidden at once, because deleteLater() leaves the widget in place until
                    // control returns to the event loop.
                    handle->hide();
                    handle->deleteLater();
                }
            }
            list->clear();
        }
    }
    if (hasHandles() && columnHandles_.empty() && rowHandles_.empty()) {
        // The menu callbacks may outlive this widget, so they hold a guarded pointer and do
        // nothing once it is gone.
        QPointer<TableBlockComponent> self(this);
        const auto make = [&](int index, TableDirection direction) -> QPointer<QWidget> {
            TableMenuContext context;
            context.table = &node();
            context.state = &editor().state();
            context.position = index;
            context.direction = direction;
            context.onBuild = [self] {
                if (!self)
                    return;
                // A count, not a flag: if a second menu opens before the first reports its close,
                // the count goes 1, 2, 1 and the handles stay shown.
                ++self->openMenus_;
                self->showHandles();
            };
            context.onClose = [self] {
                if (!self)
                    return;
                // Held at zero, so that an extra close cannot cancel out the next open.
                self->openMenus_ = std::max(0, self->openMenus_ - 1);
                self->showHandles();
            };
            QWidget* handle = builder().tableMenuBuilder(context, this);
            if (handle)
                handle->adjustSize();
            return handle;
        };
        for (std::size_t c = 0; c < columns; ++c)
            columnHandles_.push_back(make(static_cast<int>(c), TableDirection::col));
        for (std::size_t r = 0; r < rows; ++r)
            rowHandles_.push_back(make(static_cast<int>(r), TableDirection::row));
    }
    // Done on every layout, also for kept handles, as the edges may have moved.
    placeHandles();
    showHandles();
}

// Centres each handle on the grid's top or left edge at the middle of its column or row. With
// edges 12 and 112 the middle is 62, so a handle 20 wide goes to x 52. Reading entry c + 1 relies
// on the handle lists matching the edges, which syncHandles() ensures.
void TableBlockComponent::placeHandles()
{
    for (std::size_t c = 0; c < columnHandles_.size(); ++c) {
        if (QWidget* handle = columnHandles_[c]) {
            const int middle = (columnEdges_[c] + columnEdges_[c + 1]) / 2;
            handle->move(middle - handle->width() / 2, rowEdges_.front() - handle->height() / 2);
        }
    }
    for (std::size_t r = 0; r < rowHandles_.size(); ++r) {
        if (QWidget* handle = rowHandles_[r]) {
            const int middle = (rowEdges_[r] + rowEdges_[r + 1]) / 2;
            handle->move(columnEdges_.front() - handle->width() / 2, middle - handle->height() / 2);
        }
    }
}

void TableBlockComponent::showHandles()
{
    const bool shown = hovered_ || openMenus_ > 0;
    for (auto* list : {&columnHandles_, &rowHandles_}) {
        for (const auto& handle : *list) {
            if (handle) {
                handle->setVisible(shown);
                // The handles overlap the cells, which are sibling widgets, so they must be
                // brought to the front.
                if (shown)
                    handle->raise();
            }
        }
    }
}

// Qt sends a parent no leave event when the pointer moves onto one of its children, so hovering
// lasts across the cells and handles.
void TableBlockComponent::enterEvent(QEnterEvent* event)
{
    BlockComponent::enterEvent(event);
    hovered_ = true;
    showHandles();
}

void TableBlockComponent::leaveEvent(QEvent* event)
{
    BlockComponent::leaveEvent(event);
    hovered_ = false;
    showHandles();
}

QRectF TableBlockComponent::gridRect() const
{
    if (columnEdges_.empty() || rowEdges_.empty())
        return {};
    return QRectF(QPointF(columnEdges_.front(), rowEdges_.front()), QPointF(columnEdges_.back(), rowEdges_.back()));
}

void TableBlockComponent::paintCellColours(QPainter& painter) const
{
    // Before the first layout this is -1, so every cell fails the range check below and nothing is
    // painted.
    const int columns = int(columnEdges_.size()) - 1;
    const int rows = int(rowEdges_.size()) - 1;
    const EditorStyle& style = editor().style();
    for (const auto& cell : node().children()) {
        const auto col = readIntegral(cell->attribute("colPosition"));
        const auto row = readIntegral(cell->attribute("rowPosition"));
        if (!col || !row || *col < 0 || *row < 0 || *col >= columns || *row >= rows)
            continue;
        // A row's colour lies over its column's, as the row is the band the
        // eye follows across the table.
        std::optional<QColor> fill;
        for (const char* key : {"rowBackgroundColor", "colBackgroundColor"}) {
            const Json& value = cell->attribute(key);
            if (!value.is_string() || value.get_ref<const std::string&>().empty())
                continue;
            fill = style.colorOf(*cell, QString::fromStdString(value.get<std::string>()));
            // A row colour that cannot be resolved does not end the search; the column's colour is
            // tried next.
            if (fill)
                break;
        }
        if (!fill)
            continue;
        painter.fillRect(QRectF(QPointF(columnEdges_[std::size_t(*col)], rowEdges_[std::size_t(*row)]),
                                QPointF(columnEdges_[std::size_t(*col) + 1], rowEdges_[std::size_t(*row) + 1])),
                         *fill);
    }
}

// The cell colours go first and the grid lines last, so neither the fills nor the selection hide
// the lines. The cells are child widgets and paint themselves on top.
void TableBlockComponent::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintCellColours(painter);
    paintWholeSelection(painter);
    const QColor color = editor().style().dividerColor;
    const QRectF grid = gridRect();
    // The lines start at their edge and reach one line width past the grid, so the last vertical
    // and horizontal lines meet in the bottom right corner.
    for (const int x : columnEdges_)
        painter.fillRect(QRectF(x, grid.top(), kGridLine, grid.height() + kGridLine), color);
    for (const int y : rowEdges_)
        painter.fillRect(QRectF(grid.left(), y, grid.width() + kGridLine, kGridLine), color);
}

} // namespace mofan
