#include "accounts/models/platform_account_row.h"

#include "records/json.h"
#include "records/json_read.h"

namespace mofan {

PlatformAccountRow PlatformAccountRow::fromEntity(const PlatformEntity& account)
{
    PlatformAccountRow row;
    row.id = account.id;
    row.platformUuid = account.platformUUID;
    row.userName = account.platformUsername;
    row.avatar = account.platformAvatar;
    row.platform = account.platform;
    row.isInvalid = account.isInvalid;
    row.cookie = account.cookie;
    return row;
}

Json PlatformAccountRow::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonText(id);
    json["platform_uuid"] = jsonText(platformUuid);
    json["userName"] = jsonText(userName);
    json["avatar"] = jsonText(avatar);
    json["isInvalid"] = isInvalid;
    json["platform"] = jsonText(platform);
    json["cookie"] = jsonText(cookie.value());
    return json;
}

QList<PlatformAccountRow> platformAccountRows(const QList<Json>& items)
{
    QList<PlatformAccountRow> rows;
    for (const Json& item : items) {
        try {
            rows.append(PlatformAccountRow::fromEntity(PlatformEntity::fromJson(item)));
        } catch (const JsonReadError&) {
            // One account the server sent in a shape of its own does not hide the others.
        }
    }
    return rows;
}

} // namespace mofan
