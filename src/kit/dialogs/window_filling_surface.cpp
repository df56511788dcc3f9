/*
 * Holds itself at the parent's size less a margin on every side, with ParentSizeFollower reporting
 * each new size.
 */
#include "kit/dialogs/window_filling_surface.h"

#include "kit/dialogs/parent_size_follower.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>

namespace mofan {

WindowFillingSurface::WindowFillingSurface(int margin, bool paintsSurface, QWidget* parent)
    : QWidget(parent), margin_(margin), paintsSurface_(paintsSurface)
{
    ParentSizeFollower::attach(this, [this](QWidget*, QSize parentSize) {
        // A 1000 by 700 parent with margin 24 gives 952 by 652. A parent smaller than the two
        // margins gives 0, not a negative size.
        setWantedSize((parentSize - QSize(2 * margin_, 2 * margin_)).expandedTo(QSize(0, 0)));
    });
}

void WindowFillingSurface::setWantedSize(QSize size)
{
    wanted_ = size;
    setFixedSize(size);
    updateGeometry();
}

void WindowFillingSurface::paintEvent(QPaintEvent*)
{
    if (paintsSurface_)
        QPainter(this).fillRect(rect(), themeColorsOf(this).surface);
}

} // namespace mofan
