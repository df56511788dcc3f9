/*
 * Sends POST requests to one platform by joining its base address with a path and passing the
 * result to the outside request functions. Both ways of posting return the reply without looking
 * at its status, so the caller has to judge it.
 */
#include "publishing/services/platform_api_client.h"

#include "publishing/services/image_file_part.h"

#include <QFile>
#include <QHttpMultiPart>

#include <memory>
#include <utility>

namespace mofan {

PlatformApiClient::PlatformApiClient(QString baseAddress) : baseAddress_(std::move(baseAddress)) {}

QUrl PlatformApiClient::urlOf(const QString& pathAndQuery) const
{
    // The two texts are joined as they are, so the path must bring its own leading "/".
    return QUrl(baseAddress_ + pathAndQuery);
}

QCoro::Task<HttpReply> PlatformApiClient::post(QString pathAndQuery, QByteArray body, OutsideHeaders headers) const
{
    OutsideRequest request{"POST", urlOf(pathAndQuery), std::move(headers), std::move(body)};
    HttpReply reply = co_await sendOutsideRequest(std::move(request));
    co_return reply;
}

QCoro::Task<HttpReply> PlatformApiClient::postMultipart(QString pathAndQuery, OutsideHeaders headers,
                                                        QString filePath) const
{
    const QUrl url = urlOf(pathAndQuery);
    const MultipartFilePart part = imageFilePart(filePath);
    auto parts = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    std::unique_ptr<QFile> content = part.openContent();
    // The file has to live as long as the parts that stream from it, so it becomes their child
    // before release() gives up its ownership.
    content->setParent(parts.get());
    parts->append(part.httpPart(content.release()));
    HttpReply reply = co_await sendOutsideMultipart(url, std::move(headers), parts.release());
    co_return reply;
}

} // namespace mofan
