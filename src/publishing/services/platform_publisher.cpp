/*
 * Pairs each publish record with the publisher class of its platform and hands publishing over to
 * that platform's engine. The factories start from a typed record or from a std::any, which is
 * first unwrapped into a PublishRecord, so both ways end in the same choice by record type. A
 * publisher does no sending itself: it looks up the engine by its platform key and awaits it with
 * a copy of the held record.
 */
#include "publishing/services/platform_publisher.h"

#include "core/logging/log.h"
#include "publishing/services/publish_engine.h"
#include "records/json.h"
#include "records/json_read.h"
#include "workspace/models/view_entity.h"

#include <QCoro/QCoroTask>

namespace mofan {

namespace {

// An absent value becomes null, while a text that is present but empty stays "", so the two remain
// distinct in the JSON.
Json publishResultText(const Nullable<QString>& value)
{
    return value ? jsonText(*value) : Json(nullptr);
}

// The record inside a value of any type, when it is one.
Nullable<PublishRecord> publishRecordIn(const std::any& value)
{
    // The pointer form of any_cast gives null on a mismatch instead of throwing, and it matches
    // only the exact stored type. An empty std::any, or one holding a pointer to a record,
    // therefore passes every test and ends as none.
    if (const auto* record = std::any_cast<PublishRecord>(&value))
        return *record;
    if (const auto* r = std::any_cast<ViewZhihuEntity>(&value))
        return PublishRecord(*r);
    if (const auto* r = std::any_cast<ViewXhsEntity>(&value))
        return PublishRecord(*r);
    if (const auto* r = std::any_cast<ViewToutiaoEntity>(&value))
        return PublishRecord(*r);
    if (const auto* r = std::any_cast<ViewShipinhaoEntity>(&value))
        return PublishRecord(*r);
    if (const auto* r = std::any_cast<ViewDouyinEntity>(&value))
        return PublishRecord(*r);
    if (const auto* r = std::any_cast<ViewKuaishouEntity>(&value))
        return PublishRecord(*r);
    if (const auto* r = std::any_cast<ViewBjhEntity>(&value))
        return PublishRecord(*r);
    return {};
}

} // namespace

Json PublishResultData::toJson() const
{
    Json json = Json::object();
    json["publish_id"] = publishResultText(publishId);
    json["doc_id"] = publishResultText(docId);
    json["title"] = publishResultText(title);
    json["cover"] = publishResultText(cover);
    return json;
}

QCoro::Task<void> PlatformPublisher::publish(ViewEntity document, PublishProgressCallback progress,
                                             std::shared_ptr<const PublishEngines> engines) const
{
    const Nullable<PublishRecord> held = publishRecord();
    const QString key = platform();
    // A null engine table is treated like a table without this platform: a debug entry, then a
    // normal return, with no call to progress.
    const std::shared_ptr<PublishEngine> engine = engines ? engines->find(key) : nullptr;
    if (!held || !engine) {
        logDebug(QStringLiteral("没有可用的发布引擎: ") + key);
        co_return;
    }
    const PublishRecord record = *held;
    QCoro::Task<void> publishing = engine->publish(record, std::move(document), std::move(progress));
    co_await std::move(publishing);
}

UnknownPublisherType::UnknownPublisherType() : std::runtime_error("Unknown publisher type.") {}

std::unique_ptr<PlatformPublisher> createPublisher(const PublishRecord& record)
{
    // A new record type needs its branch here and its own test in publishRecordIn; without the
    // latter, such a value inside a std::any is rejected or skipped.
    return record.match(
        [](const ViewZhihuEntity& r) -> std::unique_ptr<PlatformPublisher> { return std::make_unique<ZhihuPublisher>(r); },
        [](const ViewXhsEntity& r) -> std::unique_ptr<PlatformPublisher> { return std::make_unique<XhsPublisher>(r); },
        [](const ViewToutiaoEntity& r) -> std::unique_ptr<PlatformPublisher> {
            return std::make_unique<ToutiaoPublisher>(r);
        },
        [](const ViewShipinhaoEntity& r) -> std::unique_ptr<PlatformPublisher> {
            return std::make_unique<ShipinhaoPublisher>(r);
        },
        [](const ViewDouyinEntity& r) -> std::unique_ptr<PlatformPublisher> {
            return std::make_unique<DouyinPublisher>(r);
        },
        [](const ViewKuaishouEntity& r) -> std::unique_ptr<PlatformPublisher> {
            return std::make_unique<KuaishouPublisher>(r);
        },
        [](const ViewBjhEntity& r) -> std::unique_ptr<PlatformPublisher> { return std::make_unique<BjhPublisher>(r); });
}

std::unique_ptr<PlatformPublisher> createPublisher(const std::any& record)
{
    const Nullable<PublishRecord> known = publishRecordIn(record);
    if (!known)
        throw UnknownPublisherType();
    // The argument is a PublishRecord, so this picks the typed overload and does not call itself.
    return createPublisher(*known);
}

std::vector<std::unique_ptr<PlatformPublisher>> createPublishers(const QList<PublishRecord>& records)
{
    std::vector<std::unique_ptr<PlatformPublisher>> publishers;
    publishers.reserve(std::size_t(records.size()));
    for (const PublishRecord& record : records)
        publishers.push_back(createPublisher(record));
    return publishers;
}

std::vector<std::unique_ptr<PlatformPublisher>> createPublishers(const QList<std::any>& records)
{
    std::vector<std::unique_ptr<PlatformPublisher>> publishers;
    // Skipped values leave no gap: three values with an unknown one in the middle give two
    // publishers, so positions need not match the input.
    for (const std::any& value : records)
        if (const Nullable<PublishRecord> record = publishRecordIn(value))
            publishers.push_back(createPublisher(*record));
    return publishers;
}

} // namespace mofan
