#include "kit/scroll/overlay_scrollbar_view.h"

#include "kit/scroll/auto_hide_scrollbar.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QScrollBar>

namespace mofan {

OverlayScrollbarView::OverlayScrollbarView(QAbstractScrollArea* scrollView, QColor thumbColor, QWidget* parent)
    : QWidget(parent), scrollView_(scrollView)
{
    scrollView_->setParent(this);
    // The view keeps scrolling through its own (hidden) bar, which the overlay bar follows.
    scrollView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar measures in pixels, so item views scroll by pixel.
    if (auto* items = qobject_cast<QAbstractItemView*>(scrollView_))
        items->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    scrollbar_ = new AutoHideScrollbar(scrollView_->verticalScrollBar(), Qt::Vertical, thumbColor, this);
    scrollbar_->raise();
}

QSize OverlayScrollbarView::sizeHint() const
{
    return scrollView_->sizeHint() + QSize(kRightRoom, 0);
}

void OverlayScrollbarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scrollView_->setGeometry(0, 0, std::max(0, width() - kRightRoom), height());
    scrollbar_->setGeometry(width() - kScrollbarInset - AutoHideScrollbar::kThickness, 0,
                            AutoHideScrollbar::kThickness, height());
}

} // namespace mofan
