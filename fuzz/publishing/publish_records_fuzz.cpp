// The readers of the pending-publish records, the publish job and the upload
// permit on any parsed value: each gives a record or throws JsonReadError, and
// what it gives is written and read back to the same record.
#include "publishing/models/publish_job.h"
#include "publishing/models/publish_records.h"
#include "publishing/models/xhs_upload_node.h"
#include "records/json_parse.h"
#include "records/json_read.h"
#include "support/fuzz_check.h"

using namespace mofan;

namespace {

template <class Record>
void readWriteRead(const Json& value)
{
    try {
        const Record record = Record::fromJson(value);
        FUZZ_CHECK(Record::fromJson(record.toJson()) == record);
        (void)toString(record);
        (void)hashValue(record);
    } catch (const JsonReadError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietQtMessages();
    const auto parsed = parseJson(fuzz::text(data, size));
    if (!parsed)
        return 0;
    const Json& value = *parsed;
    readWriteRead<ViewBjhEntity>(value);
    readWriteRead<ViewDouyinEntity>(value);
    readWriteRead<ViewKuaishouEntity>(value);
    readWriteRead<ViewShipinhaoEntity>(value);
    readWriteRead<ViewToutiaoEntity>(value);
    readWriteRead<ViewXhsEntity>(value);
    readWriteRead<ViewZhihuEntity>(value);
    readWriteRead<ViewKuaishouCookieEntity>(value);
    readWriteRead<ViewDouyinMedia>(value);
    try {
        const PublishJob job = PublishJob::fromJson(value);
        FUZZ_CHECK(PublishJob::fromJson(job.toJson()).toJson() == job.toJson());
    } catch (const JsonReadError&) {
    }
    try {
        const XhsUploadNode node = XhsUploadNode::fromJson(value);
        FUZZ_CHECK(toString(node).contains(QStringLiteral(", token: ******, expireTime: ")));
    } catch (const JsonReadError&) {
    }
    return 0;
}
