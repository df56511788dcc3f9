#pragma once
// The one class per platform through which publishing works on a platform's
// pending-publish records: the publisher of a record knows its platform and
// collects the record's validation errors. The factories pick the class by
// the record's type.
#include "core/result/result.h"
#include "publishing/models/publish_record.h"
#include "records/json_fwd.h"
#include "records/maybe.h"
#include "records/ordered_map.h"
#include "records/record.h"

#include <QList>
#include <QString>

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace QCoro {
template <typename T>
class Task;
}

namespace mofan {

class PublishEngines;
struct PublishValidationServices;
struct ViewEntity;

// The document texts a new record of some platforms starts with, made by the
// conversion above this layer.
class PublishDocumentTexts {
public:
    virtual ~PublishDocumentTexts() = default;
    // "video_desc" of Douyin, Kuaishou and WeChat Channels.
    virtual QCoro::Task<QString> videoDescription(Nullable<QString> content) const = 0;
    // "publish_content" of Xiaohongshu.
    virtual QCoro::Task<QString> xhsContent(Nullable<QString> content) const = 0;
};

// The result of one successful publish, as far as the platform tells it.
struct PublishResultData {
    Nullable<QString> publishId;
    Nullable<QString> docId;
    Nullable<QString> title;
    Nullable<QString> cover;

    // {"publish_id", "doc_id", "title", "cover"}, absent values as null.
    Json toJson() const;
};
MOFAN_RECORD(PublishResultData, publishId, docId, title, cover)

// What a publisher reports besides its progress; each part only when known.
struct PublishProgressReport {
    // "success" or "failed".
    Nullable<QString> status;
    Nullable<std::int64_t> errorCode;
    // The platform's reply or the error text.
    Nullable<QString> response;
    Nullable<PublishResultData> result;
};
MOFAN_RECORD(PublishProgressReport, status, errorCode, response, result)

// Account id (of the record's first bound account), percent of the attempt
// (100 at the end), and the rest of the report.
using PublishProgressCallback =
    std::function<void(const QString& accountId, double progress, const PublishProgressReport& report)>;

class PlatformPublisher {
public:
    virtual ~PlatformPublisher() = default;

    virtual QString platform() const = 0;
    // The record worked on; none for a publisher made only to create records.
    virtual Nullable<PublishRecord> publishRecord() const = 0;

    // Creates the document's records of this platform for the accounts: none
    // once the server took them, else why not (the server's message, or the
    // error's text; "" when neither says). Never raises; a failure is logged.
    QCoro::Task<std::optional<QString>> createView(ViewEntity document, QList<QString> accountIds,
                                                   std::shared_ptr<const PublishDocumentTexts> texts) const;
    // Saves the changed form values of the held record: the record as the
    // server now holds it, or why not (the server's message, or the error's
    // text; a broken reply is logged, a refusal is not).
    QCoro::Task<Result<PublishRecord>> updateView(OrderedMap<QString, Json> data) const;

    // Error code to message, filled by validation.
    const OrderedMap<QString, QString>& errors() const { return errors_; }

    // Runs the platform's rules on the record in order, each broken one
    // adding its entry to errors; only for a publisher holding a record. The
    // publisher must outlive the await.
    virtual QCoro::Task<void> validate(ViewEntity document, PublishValidationServices services) = 0;

    // Publishes the held record through its platform's engine, which reports
    // through `progress` (publish_engine.h). Without a record or an engine
    // for the platform it completes without a report.
    QCoro::Task<void> publish(ViewEntity document, PublishProgressCallback progress,
                              std::shared_ptr<const PublishEngines> engines) const;

protected:
    OrderedMap<QString, QString> errors_;
};

// A publisher of records of type R on platform `platformKey`.
template <class R>
class PlatformPublisherOf : public PlatformPublisher {
public:
    using Record = R;

    PlatformPublisherOf() = default;
    explicit PlatformPublisherOf(R record) : record_(std::move(record)) {}

    const Nullable<R>& record() const { return record_; }
    Nullable<PublishRecord> publishRecord() const override
    {
        if (!record_)
            return {};
        return PublishRecord(*record_);
    }

    QCoro::Task<void> validate(ViewEntity document, PublishValidationServices services) override;

private:
    Nullable<R> record_;
};

#define MOFAN_PLATFORM_PUBLISHER(Name, RecordType, key)                                                       \
    class Name : public PlatformPublisherOf<RecordType> {                                                     \
    public:                                                                                                   \
        using PlatformPublisherOf::PlatformPublisherOf;                                                       \
        QString platform() const override { return QStringLiteral(key); }                                    \
    };

MOFAN_PLATFORM_PUBLISHER(ZhihuPublisher, ViewZhihuEntity, "zhihu")
MOFAN_PLATFORM_PUBLISHER(XhsPublisher, ViewXhsEntity, "xiaohongshu")
MOFAN_PLATFORM_PUBLISHER(ToutiaoPublisher, ViewToutiaoEntity, "toutiao")
MOFAN_PLATFORM_PUBLISHER(ShipinhaoPublisher, ViewShipinhaoEntity, "shipinhao")
MOFAN_PLATFORM_PUBLISHER(KuaishouPublisher, ViewKuaishouEntity, "kuaishou")
MOFAN_PLATFORM_PUBLISHER(DouyinPublisher, ViewDouyinEntity, "douyin")
MOFAN_PLATFORM_PUBLISHER(BjhPublisher, ViewBjhEntity, "baijiahao")

#undef MOFAN_PLATFORM_PUBLISHER

// Raised for a record no platform publishes: "Unknown publisher type.".
class UnknownPublisherType : public std::runtime_error {
public:
    UnknownPublisherType();
};

// A new publisher of the record's platform holding it, with no errors.
std::unique_ptr<PlatformPublisher> createPublisher(const PublishRecord& record);
// The same for a value of any type; one that is no publish record raises
// UnknownPublisherType.
std::unique_ptr<PlatformPublisher> createPublisher(const std::any& record);
// One publisher per record, in order; values that are no publish record are
// skipped.
std::vector<std::unique_ptr<PlatformPublisher>> createPublishers(const QList<PublishRecord>& records);
std::vector<std::unique_ptr<PlatformPublisher>> createPublishers(const QList<std::any>& records);

} // namespace mofan
