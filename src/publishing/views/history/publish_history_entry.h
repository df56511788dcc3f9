#pragma once
// One line of the publish history: a publish job from "/api/v1/get-publish-jobs"
// as the page shows it, with the result of each account it went to.
#include "records/json_fwd.h"
#include "records/record.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mofan {

// The result of one account in one job.
struct PublishHistoryRow {
    QString platformLogo; // asset path; empty when the platform has no logo
    QString platformAvatar;
    QString platformUsername;
    QString status; // "success" for an account that published
    QString response;
};
MOFAN_RECORD(PublishHistoryRow, platformLogo, platformAvatar, platformUsername, status, response)

struct PublishHistoryEntry {
    QString serial;
    QString cover;
    QString title;
    QString typeLabel; // "视频" or "图文"
    QString completedAt;
    QStringList platformLogos;
    QList<PublishHistoryRow> accountRows;
    QString viewId;
};
MOFAN_RECORD(PublishHistoryEntry, serial, cover, title, typeLabel, completedAt, platformLogos, accountRows, viewId)

inline constexpr int kPublishHistoryPageSize = 10;

// The logo asset of a platform key ("xhs" and "xiaohongshu" alike); empty for
// a platform without one.
QString publishHistoryPlatformLogo(const QString& platform);

// The job at `position` (from 0) of the items of page `page` (from 1). A
// "publish_data" that cannot be read leaves the rows empty and is logged.
PublishHistoryEntry parsePublishHistoryEntry(const Json& job, int position, int page);

} // namespace mofan
