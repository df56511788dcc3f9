#include "kit/theme/theme_style.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <algorithm>

namespace mofan {

namespace {
constexpr int kMinThumb = 24;

bool isActive(const QStyleOptionComplex* option)
{
    return (option->state & QStyle::State_MouseOver) || (option->activeSubControls & QStyle::SC_ScrollBarSlider
                                                          && option->state & QStyle::State_Sunken);
}
} // namespace

ThemeStyle::ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ThemeStyle::install()
{
    if (!qobject_cast<ThemeStyle*>(QApplication::style()))
        QApplication::setStyle(new ThemeStyle);
}

int ThemeStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return themeOf(widget).scrollBarActiveThickness;
    case PM_ScrollBarSliderMin:
        return kMinThumb;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int ThemeStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const
{
    if (hint == SH_ScrollBar_ContextMenu)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect ThemeStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                 const QWidget* widget) const
{
    if (control != CC_ScrollBar)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!bar)
        return {};
    const QRect r = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? r.width() : r.height();
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int thumb = length;
    if (range > 0)
        // A bar shorter than the least thumb (a field of one line) is all thumb.
        thumb = std::min(length, std::max(kMinThumb, int(qint64(length) * bar->pageStep / (range + bar->pageStep))));
    const int start = QStyle::sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                      length - thumb, bar->upsideDown);
    auto along = [&](int from, int size) {
        return horizontal ? QRect(r.x() + from, r.y(), size, r.height()) : QRect(r.x(), r.y() + from, r.width(), size);
    };
    switch (sub) {
    case SC_ScrollBarGroove:
        return r;
    case SC_ScrollBarSlider:
        return along(start, thumb);
    case SC_ScrollBarSubPage:
        return along(0, start);
    case SC_ScrollBarAddPage:
        return along(start + thumb, length - start - thumb);
    default:
        return {}; // no arrow buttons
    }
}

QStyle::SubControl ThemeStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                     const QPoint& pos, const QWidget* widget) const
{
    if (control != CC_ScrollBar)
        return QProxyStyle::hitTestComplexControl(control, option, pos, widget);
    for (SubControl sub : {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage})
        if (subControlRect(control, option, sub, widget).contains(pos))
            return sub;
    return SC_None;
}

void ThemeStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const
{
    if (control != CC_ScrollBar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!bar)
        return;
    const AppTheme& theme = themeOf(widget);
    const bool active = isActive(option);
    const int thickness = active ? theme.scrollBarActiveThickness : theme.scrollBarThickness;
    QRect thumb = subControlRect(control, option, SC_ScrollBarSlider, widget);
    // The thin bar sits at the far edge of the track.
    if (bar->orientation == Qt::Horizontal)
        thumb.setTop(thumb.bottom() - thickness + 1);
    else if (bar->direction == Qt::RightToLeft)
        thumb.setWidth(thickness);
    else
        thumb.setLeft(thumb.right() - thickness + 1);
    const double radius = qMin<double>(theme.scrollBarRadius, thickness / 2.0);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(thumb), radius, radius);
    painter->fillPath(path, active ? theme.colors.shader7 : theme.colors.shader5);
    painter->restore();
}

void ThemeStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (qobject_cast<QScrollBar*>(widget)) {
        widget->setAttribute(Qt::WA_Hover);
        widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
}

void ThemeStyle::unpolish(QWidget* widget)
{
    QProxyStyle::unpolish(widget);
}

} // namespace mofan
