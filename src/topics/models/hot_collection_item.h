#pragma once
// One hot item the user saved, as the server lists the collection.
#include "records/json.h"
#include "records/record.h"

#include <QMetaType>
#include <QString>

#include <cstdint>

namespace mofan {

struct HotCollectionItem {
    // The collection entry's own id, used to delete it.
    QString id;
    // The source key.
    QString platform;
    QString title;
    std::int64_t hotValue = 0;
    QString url;
    QString remark;
    // ISO-8601.
    QString createdAt;
};
MOFAN_RECORD(HotCollectionItem, id, platform, title, hotValue, url, remark, createdAt)

// One element of a collections reply's "items". Absent or null members take
// "" or 0; a member of the wrong kind throws JsonReadError, also for
// "user_id", "hot_item_id" and "cover", which must be texts when present and
// are not kept.
HotCollectionItem hotCollectionItemFromJson(const Json& json);

// The saved time in local time as "yyyy-MM-dd HH:mm"; "" when it is no time.
QString formatCollectionTime(const QString& createdAt);

} // namespace mofan

Q_DECLARE_METATYPE(mofan::HotCollectionItem)
