#pragma once
// How the grid overview groups documents by the day they were made, and the
// date shown under a card. A creation time is read from the date at its start
// ("2024/05/06 ..." or "2024-05-06 ..."); the date counts as midnight.
#include "workspace/models/view_entity.h"

#include "records/ordered_map.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace mofan {

using ViewDateGroups = OrderedMap<QString, QList<ViewEntity>>;

inline const QString kTodayHeading = QStringLiteral("今天");
inline const QString kLastSevenDaysHeading = QStringLiteral("过去7天");
inline const QString kLastThirtyDaysHeading = QStringLiteral("过去30天");

// The date at the start of a creation time text; none when neither form reads.
std::optional<QDate> creationDateOf(const QString& createTime);

// "今天", "过去7天", "过去30天", then months of this year ("yyyy-MM") and
// earlier years ("yyyy") newest first; empty groups are left out. A view
// whose time does not read goes under "今天". `now` is local time.
ViewDateGroups groupViewsByDate(const QList<ViewEntity>& views, const QDateTime& now);

// "yyyy/MM/dd", or the text unchanged when it does not read as a date.
QString displayDateOfView(const QString& createTime);

} // namespace mofan
