/*
 * Sets up the look and scroll step shared by the lazy lists and grids, and passes resizing,
 * scrolling and showing on to the subclass's relayout().
 */
#include "kit/scroll/lazy_scroll_area.h"

#include <QScrollBar>

namespace mofan {

LazyScrollArea::LazyScrollArea(int scrollStep, QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(scrollStep);
}

void LazyScrollArea::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void LazyScrollArea::scrollContentsBy(int, int)
{
    // The viewport's children are not shifted here, so relayout() has to place them from the bar's
    // value.
    relayout();
}

void LazyScrollArea::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    relayout();
}

} // namespace mofan
