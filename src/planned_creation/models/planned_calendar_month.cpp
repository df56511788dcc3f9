#include "planned_creation/models/planned_calendar_month.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

constexpr int kCalendarWindowChrome = 32 + 24; // the page's and the grid card's padding
constexpr double kCalendarWideCell = 150;
constexpr double kCalendarMarkerPadding = 4;
constexpr double kCalendarMarkerPitch = 8; // a 6 px dot and its 2 px gap
constexpr double kDayPopupGap = 8;
constexpr double kDayPopupMaxWidth = 280;
constexpr double kDayPopupRowHeight = 40;
constexpr double kDayPopupChrome = 80;
constexpr double kDayPopupMinHeight = 120;

} // namespace

int calendarDaysInMonth(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

int calendarLeadingCells(int year, int month)
{
    return QDate(year, month, 1).dayOfWeek() % 7;
}

QDate calendarCellDate(int year, int month, int index)
{
    const int day = index - calendarLeadingCells(year, month) + 1;
    if (index < 0 || index >= kCalendarCellCount || day < 1 || day > calendarDaysInMonth(year, month))
        return {};
    return QDate(year, month, day);
}

QDate previousCalendarMonth(const QDate& date)
{
    return QDate(date.year(), date.month(), 1).addMonths(-1);
}

QDate nextCalendarMonth(const QDate& date)
{
    return QDate(date.year(), date.month(), 1).addMonths(1);
}

QString formatDateWithWeekday(const QDate& date)
{
    static const QStringList names{QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"),
                                   QStringLiteral("周四"), QStringLiteral("周五"), QStringLiteral("周六"),
                                   QStringLiteral("周日")};
    return QStringLiteral("%1年%2月%3日 (%4)")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(names.value(date.dayOfWeek() - 1));
}

QString calendarMonthTitle(const QDate& date)
{
    return QStringLiteral("%1年%2月").arg(date.year(), 4, 10, QLatin1Char('0')).arg(date.month(), 2, 10, QLatin1Char('0'));
}

QString dayCellKey(const QDate& date)
{
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

double calendarCellAspectRatio(int windowWidth)
{
    const double cell = double(windowWidth - kCalendarWindowChrome) / kCalendarColumns;
    return cell >= kCalendarWideCell ? 1.0 : 0.7;
}

int dayMarkerCapacity(double rowWidth)
{
    return std::max(1, int(std::floor((rowWidth - kCalendarMarkerPadding) / kCalendarMarkerPitch)));
}

QRectF dayTasksPopupGeometry(const QRectF& anchor, const QSizeF& window, int taskCount)
{
    const double w = window.width();
    const double h = window.height();
    const double width = std::min(0.8 * w, kDayPopupMaxWidth);
    const double height =
        std::min(0.7 * h, std::max(kDayPopupRowHeight * taskCount + kDayPopupChrome, kDayPopupMinHeight));
    double left = 0;
    if (w - anchor.right() >= width + kDayPopupGap)
        left = anchor.right() + kDayPopupGap;
    else if (anchor.left() >= width + kDayPopupGap)
        left = anchor.left() - width - kDayPopupGap;
    else
        left = std::max(kDayPopupGap, std::min((w - width) / 2, w - width - kDayPopupGap));
    double top = anchor.center().y() - height / 2;
    if (top < kDayPopupGap)
        top = kDayPopupGap;
    else if (top + height > h - kDayPopupGap)
        top = h - height - kDayPopupGap;
    return QRectF(left, top, width, height);
}

} // namespace mofan
