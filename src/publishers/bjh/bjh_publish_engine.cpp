/*
 * Turns a Baijiahao record, its account and the document's body into a publish task and logs that
 * task as JSON. The body is converted to HTML first, since the task takes finished content. An
 * unreadable publish time or a record of another kind throws, which ends the preparation before
 * anything is logged.
 */
#include "publishers/bjh/bjh_publish_engine.h"

#include "core/logging/log.h"
#include "publishing/conversion/html_converters.h"
#include "records/iso_date_time.h"
#include "records/json_read.h"
#include "workspace/models/view_entity.h"

#include <QCoro/QCoroTask>

#include <stdexcept>

namespace mofan {

namespace {

// Seconds since the epoch of a delayed publish: the form writes local
// "yyyy-MM-dd HH:mm:ss", the server may send ISO-8601; the ISO reader takes
// both, the first as local time.
std::int64_t bjhDelaySeconds(const QString& delayAt)
{
    const std::optional<QDateTime> time = parseIsoDateTime(delayAt);
    if (!time)
        throw std::runtime_error((QStringLiteral("定时发布时间无法识别: ") + delayAt).toStdString());
    return time->toSecsSinceEpoch();
}

} // namespace

PlatformPublishTask bjhPublishTask(const ViewBjhEntity& record, const PlatformEntity& account, QString content)
{
    PlatformPublishTask task;
    task.taskId = account.id;
    task.pubType = 1;
    task.title = record.name;
    QList<PublishImage> covers;
    for (const ViewBjhMedia& media : record.viewBjhMedia.valueOr(QList<ViewBjhMedia>{}))
        covers.append(PublishImage{media.mediaURL, {}, {}});
    // Without media both the cover list and the vertical cover stay empty.
    if (!covers.isEmpty())
        task.verticalCover = covers.first().pathOrUrl;
    task.covers = covers;
    task.content = std::move(content);
    // All three conditions are needed: a time left in the record is ignored when it publishes
    // immediately, and a missing or empty time means 0. On a machine set to UTC, "1970-01-02
    // 00:00:00" gives 86400.
    const bool delayed = !record.immediatelyPublish && record.delayAt && !record.delayAt->isEmpty();
    task.publishTime = delayed ? bjhDelaySeconds(*record.delayAt) : 0;
    return task;
}

QCoro::Task<void> BjhPublishEngine::prepare(PublishRecord record, PlatformEntity account, ViewEntity document)
{
    const ViewBjhEntity* bjh = record.as<ViewBjhEntity>();
    if (!bjh)
        throw std::runtime_error("not a Baijiahao record");
    const ViewBjhEntity held = *bjh;
    const Nullable<QString> body = document.content;
    const QString content = co_await bjhHtmlFromDocument(body);
    const PlatformPublishTask task = bjhPublishTask(held, account, content);
    logDebug(jsonToText(task.toJson()));
}

} // namespace mofan
