#pragma once
// The creations of the history grouped by the day label each shows: "今天",
// "昨天", "N天前" up to 29 days, then the date. Days are whole 24-hour
// periods back from now, not calendar days: a creation made 20 hours ago,
// yesterday evening, is "今天". A time that lies ahead of now (a clock set
// differently from the server's) is "今天" too.
#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"

#include "records/record.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace mofan {

inline const QString kHistoryTodayLabel = QStringLiteral("今天");
inline const QString kHistoryYesterdayLabel = QStringLiteral("昨天");
inline const QString kHistoryDaysAgoSuffix = QStringLiteral("天前");
inline constexpr int kHistoryDatedFromDays = 30;

// The label of a creation made at `time`, `now` being the current time.
QString historyDayLabel(const QDateTime& time, const QDateTime& now);
// The same for a time text; an absent or unreadable text counts as now.
QString historyDayLabel(const QString& timeText, const QDateTime& now);
// The same against the app clock.
QString historyDayLabel(const QString& timeText);

// The text's date in local time as "yyyy-MM-dd"; "" when it is no date.
QString formatCreationDate(const QString& timeText);

// One day of the history: its label and where its creations stand in the
// list, in list order.
struct CreationDayGroup {
    QString label;
    QList<qsizetype> positions;
};
MOFAN_RECORD(CreationDayGroup, label, positions)

// The creations by label, the labels in the order of each one's first
// creation in the list, so creations of one label that are not adjacent
// still fall into one group. The local date of a creation a month old or
// more is worked out from the local time's offset, read once per week of
// creations (offsets change at most once in a week).
QList<CreationDayGroup> groupCreationsByDay(const QList<TDWIMAiRagCreation>& creations, const QDateTime& now);
QList<CreationDayGroup> groupCreationsByDay(const QList<TDWIMAiRagCreation>& creations);

} // namespace mofan
