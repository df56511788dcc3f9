#include "kit/scroll/plain_scroll_area.h"

#include <QScrollArea>

namespace mofan {

QScrollArea* plainScrollArea(QWidget* content, Qt::Orientation axis)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    if (axis == Qt::Vertical)
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    else
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    if (content) {
        scroll->setWidget(content);
        // setWidget turns the fill on; the content shows what lies behind it.
        content->setAutoFillBackground(false);
    }
    return scroll;
}

} // namespace mofan
