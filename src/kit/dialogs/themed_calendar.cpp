/*
 * Sets up a month calendar in the constructor, but gives it its colours and arrow pictures later,
 * each time it is shown and when its palette changes. Both ways end in applyTheme. The day cells
 * take no part in that: paintDayCell reads the theme anew at each call and is there for derived
 * classes to use in their own cell painting.
 */
#include "kit/dialogs/themed_calendar.h"

#include "core/clock/clock.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QTextCharFormat>
#include <QToolButton>

#include <utility>

namespace mofan {

namespace {
constexpr int kThemedCalendarArrowSize = 20;
constexpr double kThemedCalendarBandOpacity = 0.2;
constexpr double kThemedCalendarDisabledOpacity = 0.5;
} // namespace

ThemedCalendar::ThemedCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setLocale(QLocale(QLocale::Chinese, QLocale::China));
    setFirstDayOfWeek(Qt::Monday);
    setGridVisible(false);
    // Weekends look like the other days; the cell painting marks what matters.
    QTextCharFormat plain;
    // QCalendarWidget shows weekends in red by default; an empty format for each of the two days
    // takes that away.
    setWeekdayTextFormat(Qt::Saturday, plain);
    setWeekdayTextFormat(Qt::Sunday, plain);
    // The look comes in showEvent, when the window's theme is known.
}

void ThemedCalendar::applyTheme()
{
    const AppTheme& theme = themeOf(this);
    // The calendar sets its bar's colours itself; only a style sheet outweighs them.
    setStyleSheet(QStringLiteral("QWidget#qt_calendar_navigationbar { background-color: %1; }"
                                 "QWidget#qt_calendar_navigationbar QToolButton"
                                 " { color: %2; background: transparent; border: none; padding: 2px 6px; }"
                                 "QAbstractItemView { alternate-background-color: %3; color: %2; }")
                      .arg(theme.colors.surface.name(QColor::HexArgb), theme.colors.text.name(QColor::HexArgb),
                           theme.colors.hoverBG3.name(QColor::HexArgb)));
    const std::pair<const char*, const char*> arrows[] = {{"qt_calendar_prevmonth", "assets/icons/24x/chevron_left.svg"},
                                                         {"qt_calendar_nextmonth", "assets/icons/24x/chevron_right.svg"}};
    for (const auto& [name, asset] : arrows) {
        // These are the names Qt itself gives the buttons in its bar. A button not found under its
        // name is passed over and keeps the picture it has.
        if (auto* button = findChild<QToolButton*>(QLatin1String(name))) {
            SvgIcon picture(QString::fromLatin1(asset), QSize(kThemedCalendarArrowSize, kThemedCalendarArrowSize),
                            theme.colors.icon);
            QPixmap pixmap(picture.size());
            pixmap.fill(Qt::transparent);
            // DrawChildren alone leaves out the widget's window background, so the pixmap stays
            // transparent around the chevron.
            picture.render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
            button->setIcon(QIcon(pixmap));
            button->setIconSize(QSize(kThemedCalendarArrowSize, kThemedCalendarArrowSize));
        }
    }
}

void ThemedCalendar::showEvent(QShowEvent* event)
{
    // The theme is the window's only once the calendar is in it.
    QCalendarWidget::showEvent(event);
    applyTheme();
}

void ThemedCalendar::changeEvent(QEvent* event)
{
    QCalendarWidget::changeEvent(event);
    // Setting the style sheet in applyTheme can raise a palette change of its own; the flag keeps
    // that one from starting applyTheme again from here.
    if (event->type() == QEvent::PaletteChange && !applyingTheme_) {
        applyingTheme_ = true;
        applyTheme();
        applyingTheme_ = false;
    }
}

void ThemedCalendar::paintDayCell(QPainter* painter, const QRect& rect, QDate date, bool marked, bool inBand) const
{
    const AppTheme& theme = themeOf(this);
    const ColorScheme scheme = theme.colorScheme();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(rect, theme.colors.surface);
    // The band covers the full cell and not just the circle, so neighbouring days in a range join
    // into one strip.
    if (inBand)
        painter->fillRect(rect, withOpacity(scheme.primary, kThemedCalendarBandOpacity));
    const int side = qMin(rect.width(), rect.height()) - 4;
    // QRect::center rounds down, and the + 1 makes up for it when the sizes are even: a 40 by 30
    // cell has side 26 and centre (19, 14), so the circle runs from 7 to 33 across and from 2 to
    // 28 down, with equal room on opposite sides.
    const QRectF mark(rect.center().x() - side / 2.0 + 1, rect.center().y() - side / 2.0 + 1, side, side);
    // The mark wins over today: a marked today gets the filled circle without the outline.
    if (marked) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(scheme.primary);
        painter->drawEllipse(mark);
    } else if (date == Clock::instance().now().date()) {
        painter->setPen(QPen(scheme.primary, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(mark);
    }
    const bool shownMonth = date.month() == monthShown() && date.year() == yearShown();
    const bool pickable = date >= minimumDate() && date <= maximumDate();
    // A marked day keeps its text colour even when it belongs to another month or can't be picked.
    // An unmarked day of another month gets the hint colour, and one outside the minimum and
    // maximum dates gets the hint colour at half opacity.
    QColor text = marked ? scheme.onPrimary : theme.colors.text;
    if (!marked && (!shownMonth || !pickable))
        text = theme.colors.hint;
    if (!marked && !pickable)
        text = withOpacity(text, kThemedCalendarDisabledOpacity);
    painter->setPen(text);
    QFont font = painter->font();
    font.setPixelSize(int(typeStep::kBody));
    painter->setFont(font);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

} // namespace mofan
