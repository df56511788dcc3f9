#pragma once
// What the planned-creation page reads from the extras it is opened with:
// whether to open the task editor at once, for which day and with which
// title. Other features send them (the runner panel's new-task link, the hot
// topic's hand-off) with a "timestamp" that makes a repeated request new.
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace mofan {

// The extras of "/planned_creation": the whole map, or none when they are not
// a map.
std::optional<QVariantMap> plannedCreationExtras(const QVariant& extra);

struct PlannedRouteParams {
    bool autoOpenTaskEditor = false;
    std::optional<QDateTime> date;
    std::optional<QString> initTitle;
    // The combination last written to the console.
    std::optional<QString> routeParamsKey;

    // Takes each of "autoOpenTaskEditor" (not a truth value: false), "date"
    // (kept as it was unless a date-time) and "initTitle" (not a text: none)
    // that the extras hold; a key they lack keeps its value. A combination
    // not met last time is written to the console:
    // "处理新的路由参数: autoOpenTaskEditor=…, date=…, initTitle=…".
    void handle(const std::optional<QVariantMap>& extras);
};

// Whether new extras repeat the request of the previous ones: both none, or
// both auto-open, a new "timestamp" (when given) equal to the old one, and
// no date in either or dates on the same local day. One side none, or
// anything else, is a new request.
bool sameRouteArguments(const std::optional<QVariantMap>& previous, const std::optional<QVariantMap>& next);

} // namespace mofan
