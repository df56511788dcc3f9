/*
 * Turns a left-button drag into HomeSettingBloc events and paints the strip while it lasts.
 * dragging_ ties the handlers together: a press sets it, moves count only while it is set, and
 * endDrag clears it, so a start event gets at most one end.
 */
#include "shell/main_frame/resize_handle.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"
#include "shell/main_frame/home_setting_bloc.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace mofan {

ResizeHandle::ResizeHandle(std::shared_ptr<HomeSettingBloc> bloc, QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)), color_(Qt::transparent)
{
    setFixedWidth(kWidth);
    setCursor(Qt::SizeHorCursor);
}

void ResizeHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    dragging_ = true;
    // Pressed at 500 and moved to 470, the drag reports -30.
    pressX_ = event->globalPosition().x();
    color_ = themeColorsOf(this).primary;
    update();
    bloc_->add(HomeSettingEventEditPanelResizeStart{});
}

void ResizeHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return QWidget::mouseMoveEvent(event);
    // The distance from where the handle was when the drag began, not from
    // where it is now (it moves with the sidebar).
    bloc_->add(HomeSettingEventEditPanelResized{event->globalPosition().x() - pressX_});
}

void ResizeHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragging_)
        return QWidget::mouseReleaseEvent(event);
    endDrag();
}

// Disabling the handle in mid-drag ends the drag just as a release does: the offset reached so far
// is kept and stored, not put back.
void ResizeHandle::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A grab taken away (another window, a popup) cancels the drag.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && dragging_)
        endDrag();
}

void ResizeHandle::endDrag()
{
    dragging_ = false;
    color_ = Qt::transparent;
    update();
    bloc_->add(HomeSettingEventEditPanelResizeEnd{});
}

void ResizeHandle::paintEvent(QPaintEvent*)
{
    if (color_.alpha() == 0)
        return;
    QLinearGradient fade(0, 0, 0, height());
    // On a strip 800 high the full colour lies at 400, the 0.75 stops at 200 and 600, and both
    // ends fade to nothing.
    fade.setColorAt(0, withOpacity(color_, 0));
    fade.setColorAt(0.25, withOpacity(color_, 0.75));
    fade.setColorAt(0.5, color_);
    fade.setColorAt(0.75, withOpacity(color_, 0.75));
    fade.setColorAt(1, withOpacity(color_, 0));
    QPainter p(this);
    p.fillRect(rect(), fade);
}

} // namespace mofan
