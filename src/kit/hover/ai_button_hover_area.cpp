/*
 * Enter and leave events feed setHovered(), which lets only real changes through to rebuild();
 * that asks the builder for content and swaps it into the layout. The constructor builds once with
 * the flag false, so content is asked for before the pointer comes. The toolbar variant is a
 * TapArea wrapped round such an area, and it answers isHovered() and content() from it.
 */
#include "kit/hover/ai_button_hover_area.h"

#include <QEnterEvent>
#include <QVBoxLayout>

namespace mofan {

FloatingAiButtonHoverArea::FloatingAiButtonHoverArea(Builder builder, QWidget* parent)
    : QWidget(parent), builder_(std::move(builder))
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    rebuild();
}

void FloatingAiButtonHoverArea::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void FloatingAiButtonHoverArea::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void FloatingAiButtonHoverArea::setHovered(bool hovered)
{
    if (hovered_ == hovered)
        return;
    hovered_ = hovered;
    rebuild();
}

void FloatingAiButtonHoverArea::rebuild()
{
    // The builder may return the widget already shown, which is then kept as it is. A null result
    // or a missing builder leaves the area empty.
    QWidget* next = builder_ ? builder_(this, hovered_) : nullptr;
    if (next == content_)
        return;
    if (content_) {
        layout_->removeWidget(content_);
        // Deleted later: the change comes from inside an event of the area.
        content_->hide();
        content_->deleteLater();
    }
    content_ = next;
    if (content_) {
        layout_->addWidget(content_);
        content_->show();
    }
}

ToolbarAiButtonHoverArea::ToolbarAiButtonHoverArea(FloatingAiButtonHoverArea::Builder builder,
                                                   std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent)
{
    // Without a cursor of its own, the area shows that of the widget around it.
    unsetCursor();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    hover_ = new FloatingAiButtonHoverArea(std::move(builder), this);
    layout->addWidget(hover_);
}

bool ToolbarAiButtonHoverArea::isHovered() const
{
    return hover_->isHovered();
}

QWidget* ToolbarAiButtonHoverArea::content() const
{
    return hover_->content();
}

} // namespace mofan
