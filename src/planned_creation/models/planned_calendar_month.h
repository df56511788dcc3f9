#pragma once
// The arithmetic of the planned-creation calendar: a month laid out in six
// weeks of seven day cells from Sunday (days of the neighbouring months stay
// empty), the texts of its header, the proportions of its cells and markers,
// and where a day's pop-up list goes in the window.
#include "records/enum.h"

#include <QDate>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace mofan {

// The calendar's views; it offers the month only, its first view.
enum class CalendarViewType { month, week };
MOFAN_ENUM(CalendarViewType, month, week)

inline constexpr int kCalendarCellCount = 42;
inline constexpr int kCalendarColumns = 7;

// The days of the month (28 to 31).
int calendarDaysInMonth(int year, int month);
// The empty cells before day 1: 0 when the month starts on a Sunday, 6 on a
// Saturday.
int calendarLeadingCells(int year, int month);
// The day that cell `index` (0 to 41) of the month's grid shows; an invalid
// date for an empty cell.
QDate calendarCellDate(int year, int month, int index);
// Day 1 of the month before and of the month after the one that holds `date`.
QDate previousCalendarMonth(const QDate& date);
QDate nextCalendarMonth(const QDate& date);

// "2025年03月05日 (周三)".
QString formatDateWithWeekday(const QDate& date);
// "2025年03月".
QString calendarMonthTitle(const QDate& date);
// "2025-3-5": the name of a day's cell.
QString dayCellKey(const QDate& date);

// The width-to-height ratio of a day cell in a window this wide: 1.0 when a
// seventh of the width less 56 reaches 150, else 0.7 (cells taller than wide).
double calendarCellAspectRatio(int windowWidth);
// How many status dots fit in a markers row this wide: a dot and its gap
// take 8 of the width less 4, at least 1.
int dayMarkerCapacity(double rowWidth);

// The day pop-up of `taskCount` tasks beside `anchor` (the markers row, in
// window coordinates) in a window of `window` size: min(0.8 W, 280) wide and
// min(0.7 H, max(40 n + 80, 120)) high; 8 right of the anchor when it fits
// there, else 8 left of it, else centred and 8 inside the window; level with
// the anchor's middle, kept 8 inside the window's top and bottom.
QRectF dayTasksPopupGeometry(const QRectF& anchor, const QSizeF& window, int taskCount);

} // namespace mofan
