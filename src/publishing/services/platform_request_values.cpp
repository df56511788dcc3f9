/*
 * Produces values for creator requests: the clock as text, a random UUID, and a token taken from
 * the cookie text, with a dashless UUID as its fallback.
 */
#include "publishing/services/platform_request_values.h"

#include "core/clock/clock.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace mofan {

QString channelsTimestamp()
{
    return QString::number(Clock::instance().nowMs()).left(13);
}

QString generateUuidV4()
{
    static constexpr char kUuidDigits[] = "0123456789abcdef";
    QString text = QStringLiteral("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx");
    QRandomGenerator* random = QRandomGenerator::global();
    for (QChar& c : text) {
        if (c == QLatin1Char('x'))
            c = QLatin1Char(kUuidDigits[random->bounded(16)]);
        else if (c == QLatin1Char('y'))
            c = QLatin1Char(kUuidDigits[8 + random->bounded(4)]);
    }
    return text;
}

QString extractKuaishouApiPh(const QString& cookieHeader)
{
    static const QRegularExpression pattern(QStringLiteral("kuaishou\\.web\\.cp\\.api_ph=([a-z0-9]+)"));
    const QRegularExpressionMatch match = pattern.match(cookieHeader);
    if (match.hasMatch())
        return match.captured(1);
    // Each call without the cookie makes a different token, so requests that must agree need one
    // kept result.
    return generateUuidV4().remove(QLatin1Char('-'));
}

} // namespace mofan
