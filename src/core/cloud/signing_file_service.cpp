/*
 * Fetches one file for the cache: a bare object key is exchanged for a signed address, the
 * download runs, and a complete reply of status 200 becomes a FetchedFile. Log lines and errors
 * carry addresses without their query, since a signed one holds the signature and token there.
 */
#include "core/cloud/signing_file_service.h"

#include "core/api/http_status_error.h"
#include "core/api/transport_error.h"
#include "core/clock/clock.h"
#include "core/cloud/file_download.h"
#include "core/cloud/image_cache.h"
#include "core/cloud/object_key.h"
#include "core/cloud/object_storage.h"
#include "core/logging/log.h"

#include <QDebug>
#include <QUrl>

namespace mofan {

QCoro::Task<FetchedFile> SigningFileService::get(QString address, RequestHeaders headers) const
{
    qDebug().noquote() << QStringLiteral("自定义 CacheManager 缓存图片: ") + addressWithoutQuery(address);
    // Stays the given address when signing fails, as the assignment below is then never reached.
    QString target = address;
    if (!isWebAddress(address)) {
        try {
            target = co_await ObjectStorage::instance().signObjectUrl(address);
        } catch (const std::exception& e) {
            logError(QStringLiteral("请求 oss 签名 url 失败："), QString::fromUtf8(e.what()));
        }
    }
    const HttpReply reply = co_await httpGet(QUrl(target), headers);
    // Checked before the status, so a reply that broke off counts as a transport failure whatever
    // its status.
    if (!reply.complete)
        throw TransportError(("The download of " + addressWithoutQuery(target) + " broke off").toStdString());
    if (reply.status != 200) {
        throw HttpStatusError(reply.status, (QStringLiteral("Failed to load file: ") + addressWithoutQuery(target)
                                             + QStringLiteral(", Status code: ") + QString::number(reply.status))
                                                .toStdString());
    }
    logDebug(QStringLiteral("缓存资源成功，状态码：") + QString::number(reply.status) + QStringLiteral("，URL: ")
             + addressWithoutQuery(target));
    FetchedFile file;
    file.body = reply.body;
    file.statusCode = reply.status;
    // Counted from the bytes received, not taken from a header.
    file.contentLength = reply.body.size();
    file.contentType = reply.contentType;
    // Keeps the stable key or address; a signed one differs with each expiry time.
    file.requestAddress = address;
    file.receivedAt = Clock::instance().now();
    co_return file;
}

} // namespace mofan
