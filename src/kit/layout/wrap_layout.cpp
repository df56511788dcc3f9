/*
 * Places items from left to right and starts a new row when the next would pass the right edge.
 * The same pass, arrange, measures for heightForWidth and places for setGeometry, so both agree on
 * the row breaks. The layout owns its items until takeAt hands one over.
 */
#include "kit/layout/wrap_layout.h"

#include <QWidget>

#include <algorithm>

namespace mofan {

WrapLayout::WrapLayout(int spacing, int runSpacing, QWidget* parent)
    : QLayout(parent), spacing_(spacing), runSpacing_(runSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

WrapLayout::~WrapLayout()
{
    qDeleteAll(items_);
}

void WrapLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
    // Items added or taken once the row is shown are laid out again.
    invalidate();
}

int WrapLayout::count() const
{
    return int(items_.size());
}

QLayoutItem* WrapLayout::itemAt(int index) const
{
    // Callers walk a layout until they get null, so an index out of range must give null.
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* WrapLayout::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations WrapLayout::expandingDirections() const
{
    return {};
}

bool WrapLayout::hasHeightForWidth() const
{
    return true;
}

int WrapLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void WrapLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QSize WrapLayout::sizeHint() const
{
    return minimumSize();
}

QSize WrapLayout::minimumSize() const
{
    // Room for the largest single item; the height of all rows comes from heightForWidth.
    QSize size;
    for (const QLayoutItem* item : items_)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int WrapLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        // An item wider than the row is cut to the row's width, but not below 1.
        const QSize size = item->sizeHint().boundedTo(QSize(std::max(1, area.width()), QWIDGETSIZE_MAX));
        // The first item of a row never wraps. In a width of 100 with spacing 8, items of 60 and
        // 40 would end at 108, so the second moves down.
        if (x > area.x() && x + size.width() > area.x() + area.width()) {
            x = area.x();
            y += rowHeight + runSpacing_;
            rowHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + spacing_;
        rowHeight = std::max(rowHeight, size.height());
    }
    const QMargins m = contentsMargins();
    // The top margin is already in y, which started at area.y(); only the bottom one is added.
    return y + rowHeight - rect.y() + m.bottom();
}

} // namespace mofan
