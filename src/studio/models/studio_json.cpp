/*
 * Adds defaults to the shared optional readers: those check the kind of a member, and these
 * functions choose the value used when it is absent.
 */
#include "studio/models/studio_json.h"

#include "core/clock/clock.h"

namespace mofan::studio_json {

QString textFormOrNull(const Json& obj, std::string_view key)
{
    const Json* member = findMember(obj, key);
    return member ? jsonTextForm(*member) : QStringLiteral("null");
}

QString text(const Json& obj, std::string_view key, const QString& fallback)
{
    return optionalText(obj, key).valueOr(fallback);
}

QDateTime timeOrNow(const Json& obj, std::string_view key)
{
    const Nullable<QDateTime> time = optionalDateTime(obj, key);
    // The clock is asked on each call, so two missing dates in one record need not be equal.
    return time ? *time : Clock::instance().now();
}

Json objectOrEmpty(const Json& obj, std::string_view key)
{
    const Json* member = optionalObject(obj, key);
    return member ? *member : Json::object();
}

QStringList textList(const Json& obj, std::string_view key)
{
    return optionalTextList(obj, key).valueOr(QStringList());
}

} // namespace mofan::studio_json
