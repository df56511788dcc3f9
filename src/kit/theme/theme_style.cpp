/*
 * Draws scroll bars and check box indicators from the widget's current theme and leaves the other
 * elements to Fusion. For a scroll bar, subControlRect is the one source of geometry: hit testing
 * and painting both ask it, so the thumb that is drawn and the thumb that is grabbed keep the same
 * place along the bar. Colours and thicknesses are looked up through themeOf at each call instead
 * of being stored, so the next paint after a theme switch uses the new ones.
 */
#include "kit/theme/theme_style.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <algorithm>

namespace mofan {

namespace {
// Least thumb length in pixels, used by both pixelMetric and subControlRect, so the metric agrees
// with the real geometry.
constexpr int kMinThumb = 24;
constexpr double kCheckBoxRadius = 2;
constexpr double kCheckMarkStroke = 1.5;

bool isActive(const QStyleOptionComplex* option)
{
    // The second test keeps the bar active while its slider is held down, even when the mouse-over
    // state is gone.
    return (option->state & QStyle::State_MouseOver) || (option->activeSubControls & QStyle::SC_ScrollBarSlider
                                                          && option->state & QStyle::State_Sunken);
}
} // namespace

QColor scrollBarThumbColor(const AppTheme& theme, bool active)
{
    if (active)
        return theme.colors.shader7;
    return theme.isDark() ? theme.colors.hint : theme.colors.shader5;
}

// The proxy takes ownership of the Fusion style it wraps.
ThemeStyle::ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ThemeStyle::install()
{
    // Each ThemedFrame constructor calls install(), so the check keeps later frames from replacing
    // the style again. The application owns the style passed to it.
    if (!qobject_cast<ThemeStyle*>(QApplication::style()))
        QApplication::setStyle(new ThemeStyle);
}

int ThemeStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        // Layouts reserve the active thickness from the start, so a bar that widens under the
        // pointer does not shift the content beside it.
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
    // 0 switches off the scroll bar's own right-click menu.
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
    // Widened to 64 bits because the difference of two ints, and the product with the page step
    // below, can overflow an int.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int thumb = length;
    // The thumb takes the share of the bar that one page has of the whole content. With a length
    // of 200, a range of 300 and a page step of 100 it is 200 * 100 / 400 = 50 long. With no range
    // it keeps the full length, which leaves both page areas empty.
    if (range > 0)
        // A bar shorter than the least thumb (a field of one line) is all thumb.
        thumb = std::min(length, std::max(kMinThumb, int(qint64(length) * bar->pageStep / (range + bar->pageStep))));
    // The thumb's start can travel over length - thumb pixels. In the example above that is 150,
    // so position 150 of 300 starts the thumb at 75.
    const int start = QStyle::sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                      length - thumb, bar->upsideDown);
    // Maps a stretch along the bar to a rectangle across its full thickness, for either
    // orientation.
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
    // The three areas adjoin without overlapping and together cover the bar, so SC_None is left
    // for points outside it.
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
    // This rectangle spans the whole track, which keeps the full width grabbable; only the painted
    // copy is narrowed below. In a track 4 wide with thickness 3, right() is 3 and the left edge
    // moves to 3 - 3 + 1 = 1, leaving columns 1 to 3.
    QRect thumb = subControlRect(control, option, SC_ScrollBarSlider, widget);
    // The thin bar sits at the far edge of the track.
    if (bar->orientation == Qt::Horizontal)
        thumb.setTop(thumb.bottom() - thickness + 1);
    else if (bar->direction == Qt::RightToLeft)
        thumb.setWidth(thickness);
    else
        thumb.setLeft(thumb.right() - thickness + 1);
    // Capped at half the thickness, where the ends become half circles: 1.5 for a bar 3 wide.
    const double radius = qMin<double>(theme.scrollBarRadius, thickness / 2.0);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(thumb), radius, radius);
    painter->fillPath(path, scrollBarThumbColor(theme, active));
    painter->restore();
}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    if (element != PE_IndicatorCheckBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Fusion draws the box's edge a shade darker than the window, which the
    // dark theme's surface swallows.
    const AppTheme& theme = themeOf(widget);
    const ColorScheme scheme = theme.colorScheme();
    // The focus colour shows only when focus was moved by keyboard, not after a mouse click.
    const bool keyboardFocus = (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
    // A 1 px pen is centred on its path, so the half-pixel inset puts the line on whole pixels and
    // inside the rectangle.
    const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(keyboardFocus ? scheme.primary : scheme.outline, 1));
    painter->setBrush((option->state & State_Sunken) ? theme.colors.hoverBG3 : theme.colors.input);
    painter->drawRoundedRect(box, kCheckBoxRadius, kCheckBoxRadius);
    // The palette's text colour, greyed while disabled.
    QPen mark(option->palette.color(QPalette::Text), kCheckMarkStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(mark);
    painter->setBrush(Qt::NoBrush);
    // Places the mark by fractions of the box, so it scales with the indicator: for a rectangle 17
    // wide at 0, the box starts at 0.5 and is 16 wide, and x = 0.25 lands on 4.5.
    const auto at = [&box](double x, double y) {
        return QPointF(box.left() + box.width() * x, box.top() + box.height() * y);
    };
    // The partly checked state gets a dash, the checked state a tick, and the unchecked state just
    // the empty box.
    if (option->state & State_NoChange) {
        painter->drawLine(at(0.25, 0.5), at(0.75, 0.5));
    } else if (option->state & State_On) {
        const QPointF tick[] = {at(0.22, 0.52), at(0.42, 0.72), at(0.78, 0.3)};
        painter->drawPolyline(tick, 3);
    }
    painter->restore();
}

void ThemeStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (qobject_cast<QScrollBar*>(widget)) {
        // Hover tracking repaints the bar when the pointer enters or leaves, which the change of
        // thickness and colour relies on.
        widget->setAttribute(Qt::WA_Hover);
        // Only the thumb is painted, so the bar must not claim to cover its whole area; otherwise
        // Qt would not clear the track behind a moved thumb.
        widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
}

void ThemeStyle::unpolish(QWidget* widget)
{
    QProxyStyle::unpolish(widget);
}

} // namespace mofan
