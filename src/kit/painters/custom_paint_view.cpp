/*
 * Paints the background in the view's own paintEvent() and the foreground in a separate child
 * widget, because Qt draws children after their parent. The child is made on the first
 * setForegroundPainter() call, and event() then keeps it at the view's size and above its
 * siblings. A null painter draws nothing.
 */
#include "kit/painters/custom_paint_view.h"

#include "kit/painters/custom_painter.h"

#include <QEvent>
#include <QPainter>

namespace mofan {

// Drawn over the host's children; lets every pointer event through.
class CustomPaintView::Foreground : public QWidget {
public:
    explicit Foreground(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    std::shared_ptr<const CustomPainter> painter;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!painter)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        painter->paint(p, QSizeF(size()));
    }
};

CustomPaintView::CustomPaintView(QWidget* parent) : QWidget(parent) {}

CustomPaintView::~CustomPaintView() = default;

void CustomPaintView::setPainter(std::shared_ptr<const CustomPainter> painter)
{
    painter_ = std::move(painter);
    update();
}

void CustomPaintView::setForegroundPainter(std::shared_ptr<const CustomPainter> painter)
{
    if (!foreground_) {
        foreground_ = new Foreground(this);
        foreground_->setGeometry(rect());
        // A child added to a parent that is already visible stays hidden until it is shown.
        foreground_->show();
    }
    foreground_->painter = std::move(painter);
    foreground_->raise();
    foreground_->update();
}

void CustomPaintView::paintEvent(QPaintEvent*)
{
    if (!painter_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    painter_->paint(p, QSizeF(size()));
}

bool CustomPaintView::event(QEvent* event)
{
    // While the Foreground itself is being added the pointer is still null, so that ChildAdded is
    // passed over; children added later would cover it without the raise().
    if (foreground_) {
        if (event->type() == QEvent::Resize)
            foreground_->setGeometry(rect());
        else if (event->type() == QEvent::ChildAdded)
            foreground_->raise();
    }
    return QWidget::event(event);
}

} // namespace mofan
