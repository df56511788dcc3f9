/*
 * Sorts views under date headings and formats the date on a card, both from the date read at the
 * start of a creation time. Grouping starts with three fixed headings, adds month and year
 * headings as views need them, sorts only the added ones and drops empty groups at the end. Within
 * a group, views keep their order from the input.
 */
#include "workspace/models/view_date_groups.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace mofan {

std::optional<QDate> creationDateOf(const QString& createTime)
{
    // The slashed form first, then the dashed one; what follows is ignored.
    static const QRegularExpression slashed(QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2})"));
    static const QRegularExpression dashed(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})"));
    for (const QRegularExpression* form : {&slashed, &dashed}) {
        const QRegularExpressionMatch match = form->match(createTime);
        if (!match.hasMatch())
            continue;
        // The pattern checks digits only: "2024/02/30" matches but is no valid date, so it ends as
        // nothing.
        const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

ViewDateGroups groupViewsByDate(const QList<ViewEntity>& views, const QDateTime& now)
{
    const QDateTime sevenDays = now.addDays(-7);
    const QDateTime thirtyDays = now.addDays(-30);
    // These must stay the first three entries, because the sort below skips them by position.
    std::vector<std::pair<QString, QList<ViewEntity>>> groups = {
        {kTodayHeading, {}}, {kLastSevenDaysHeading, {}}, {kLastThirtyDaysHeading, {}}};
    // The returned reference is good only until another heading is added, which can move the
    // groups, so callers append at once.
    const auto groupNamed = [&groups](const QString& heading) -> QList<ViewEntity>& {
        for (auto& group : groups)
            if (group.first == heading)
                return group.second;
        groups.emplace_back(heading, QList<ViewEntity>());
        return groups.back().second;
    };
    for (const ViewEntity& view : views) {
        const std::optional<QDate> date = creationDateOf(view.createTime);
        if (!date) {
            groupNamed(kTodayHeading).append(view);
            continue;
        }
        // With `now` at 10 May 12:00 the seven-day limit is 3 May 12:00. Midnight of 4 May lies
        // after it, midnight of 3 May does not and falls to the thirty-day group.
        const QDateTime midnight(*date, QTime(0, 0));
        QString heading;
        // The order of tests matters: on 10 January, 20 December of the year before still goes
        // under the thirty days, not under its year.
        if (*date == now.date())
            heading = kTodayHeading;
        else if (midnight > sevenDays)
            heading = kLastSevenDaysHeading;
        else if (midnight > thirtyDays)
            heading = kLastThirtyDaysHeading;
        else if (date->year() == now.date().year())
            heading = date->toString(QStringLiteral("yyyy-MM"));
        else
            heading = date->toString(QStringLiteral("yyyy"));
        groupNamed(heading).append(view);
    }
    // The three recent headings stay first; the others newest first.
    std::stable_sort(groups.begin() + 3, groups.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    ViewDateGroups result;
    for (auto& group : groups)
        if (!group.second.isEmpty())
            result.insert(group.first, std::move(group.second));
    return result;
}

QString displayDateOfView(const QString& createTime)
{
    // "2024-5-6 10:00" is shown as "2024/05/06".
    const std::optional<QDate> date = creationDateOf(createTime);
    return date ? date->toString(QStringLiteral("yyyy/MM/dd")) : createTime;
}

} // namespace mofan
