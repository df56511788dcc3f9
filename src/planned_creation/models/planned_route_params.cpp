#include "planned_creation/models/planned_route_params.h"

#include <QDebug>

namespace mofan {

std::optional<QVariantMap> plannedCreationExtras(const QVariant& extra)
{
    if (extra.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return extra.toMap();
}

namespace {

const QString kAutoOpenKey = QStringLiteral("autoOpenTaskEditor");
const QString kDateKey = QStringLiteral("date");
const QString kInitTitleKey = QStringLiteral("initTitle");
const QString kTimestampKey = QStringLiteral("timestamp");

std::optional<QDateTime> routeDateOf(const QVariant& value)
{
    if (value.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    const QDateTime date = value.toDateTime();
    return date.isValid() ? std::optional<QDateTime>(date) : std::nullopt;
}

bool routeAutoOpens(const QVariantMap& extras)
{
    const QVariant value = extras.value(kAutoOpenKey);
    return value.typeId() == QMetaType::Bool && value.toBool();
}

QString routeDateText(const std::optional<QDateTime>& date)
{
    return date ? date->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) : QStringLiteral("null");
}

} // namespace

void PlannedRouteParams::handle(const std::optional<QVariantMap>& extras)
{
    if (!extras)
        return;
    if (extras->contains(kAutoOpenKey))
        autoOpenTaskEditor = routeAutoOpens(*extras);
    if (extras->contains(kDateKey)) {
        if (const std::optional<QDateTime> given = routeDateOf(extras->value(kDateKey)))
            date = given;
    }
    if (extras->contains(kInitTitleKey)) {
        const QVariant title = extras->value(kInitTitleKey);
        initTitle = title.typeId() == QMetaType::QString ? std::optional<QString>(title.toString()) : std::nullopt;
    }
    const QString flag = autoOpenTaskEditor ? QStringLiteral("true") : QStringLiteral("false");
    const QString title = initTitle.value_or(QStringLiteral("null"));
    const QString key = flag + QLatin1Char('_')
                        + (date ? QString::number(date->toMSecsSinceEpoch()) : QStringLiteral("null"))
                        + QLatin1Char('_') + title;
    if (routeParamsKey == key)
        return;
    routeParamsKey = key;
    qDebug().noquote() << QStringLiteral("处理新的路由参数: autoOpenTaskEditor=") + flag + QStringLiteral(", date=")
                              + routeDateText(date) + QStringLiteral(", initTitle=") + title;
}

bool sameRouteArguments(const std::optional<QVariantMap>& previous, const std::optional<QVariantMap>& next)
{
    if (!previous && !next)
        return true;
    if (!previous || !next)
        return false;
    const QVariant stamp = next->value(kTimestampKey);
    if (stamp.isValid() && !stamp.isNull() && previous->value(kTimestampKey) != stamp)
        return false;
    if (!routeAutoOpens(*previous) || !routeAutoOpens(*next))
        return false;
    const std::optional<QDateTime> before = routeDateOf(previous->value(kDateKey));
    const std::optional<QDateTime> after = routeDateOf(next->value(kDateKey));
    if (!before && !after)
        return true;
    if (!before || !after)
        return false;
    return before->toLocalTime().date() == after->toLocalTime().date();
}

} // namespace mofan
