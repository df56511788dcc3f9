#include "accounts/connectors/platform_user_info.h"

#include "records/json_read.h"

#include <ostream>

namespace mofan {

QString PlatformUserInfo::toString() const
{
    const QString extraText = extra ? jsonTextForm(*extra) : QStringLiteral("null");
    return QStringLiteral(R"({"name": "%1", "avatar": "%2", "uid": "%3", "extra": "%4"})")
        .arg(name, avatar, uid, extraText);
}

std::ostream& operator<<(std::ostream& out, const PlatformUserInfo& user)
{
    return out << user.toString().toStdString();
}

} // namespace mofan
