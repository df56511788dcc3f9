/*
 * Fetches a page's text through a reading service and turns every std::exception on the way into a
 * log line and an empty result. readPageText checks the address, starts the request together with
 * a deadline timer, waits for the reply, and decodes the body strictly. The outcome is sorted in a
 * fixed order: timeout first, then transport error, then status.
 */
#include "instant_creation/engine/services/page_reader.h"

#include "core/api/http_reply.h"
#include "core/api/network_access.h"
#include "core/api/receive_http_reply.h"
#include "core/clock/clock.h"
#include "core/logging/log.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStringDecoder>
#include <QUrl>

#include <exception>
#include <stdexcept>

namespace mofan {

namespace {

class PageReadTimeout : public std::runtime_error {
public:
    PageReadTimeout() : std::runtime_error("请求超时") {}
};

// Malformed bytes are an error rather than replacement characters.
QString strictUtf8Page(const QByteArray& body)
{
    // Stateless makes a sequence cut off at the end an error too, for example a body that ends
    // after two bytes of a three-byte character; a stateful decoder would wait for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    if (decoder.hasError())
        throw std::runtime_error("the page's text is not UTF-8");
    return text;
}

} // namespace

PageReader::PageReader(QString baseUrl, std::shared_ptr<Clock> clock)
    : baseUrl_(std::move(baseUrl)), clock_(std::move(clock))
{
}

QCoro::Task<std::optional<QString>> PageReader::readPageText(QString url) const
{
    if (!url.startsWith(u"http://") && !url.startsWith(u"https://")) {
        logError(QStringLiteral("无效的 URL: ") + url);
        co_return std::nullopt;
    }
    // Copied before the first wait: the reader need not outlive the read.
    const QString baseUrl = baseUrl_;
    const std::shared_ptr<Clock> clock = clock_;
    std::optional<QString> text;
    QString failure;
    bool failed = false;
    try {
        if (baseUrl.isEmpty())
            throw std::runtime_error("no page-reading service is set (PAGE_READER_BASE_URL)");
        // The two addresses are joined as they are, with no separator added, so the base must
        // already end in whatever the service expects before the page's address.
        const QNetworkRequest request = NetworkAccess::credentialFreeRequest(QUrl(baseUrl + url));
        QNetworkReply* reply = NetworkAccess::manager().get(request);
        // Becomes null when the reply is deleted, so a deadline that fires afterwards does not
        // touch it.
        const QPointer<QNetworkReply> pending(reply);
        auto timedOut = std::make_shared<bool>(false);
        const TimerHandle deadline = clock->singleShot(kTimeoutMs, [pending, timedOut] {
            *timedOut = true;
            if (pending)
                pending->abort();
        });
        HttpReply http;
        bool transportFailed = false;
        std::exception_ptr transportError;
        // Aborting the reply may itself end the wait with an exception. It is held back until the
        // timeout flag has been read, so that a timeout is reported as one and not as a transport
        // error.
        try {
            http = co_await receiveHttpReply(reply);
        } catch (...) {
            transportFailed = true;
            transportError = std::current_exception();
        }
        if (*timedOut) {
            logError(QStringLiteral("请求 URL ") + url + QStringLiteral(" 超时"));
            throw PageReadTimeout();
        }
        if (transportFailed)
            std::rethrow_exception(transportError);
        if (http.status == 200) {
            if (!http.complete)
                throw std::runtime_error("the page's text broke off");
            // An empty body with status 200 gives an empty text, which is not the same as no
            // result.
            text = strictUtf8Page(http.body);
        } else {
            // Another status is logged here and does not set `failed`, so it leaves one log line,
            // while a timeout leaves two.
            logError(QStringLiteral("请求 URL ") + url + QStringLiteral(" 返回非 200 状态码: ")
                     + QString::number(http.status));
        }
    } catch (const std::exception& e) {
        failed = true;
        failure = QString::fromUtf8(e.what());
    }
    if (failed) {
        logError(QStringLiteral("获取 URL ") + url + QStringLiteral(" 详情时出错：") + failure);
        co_return std::nullopt;
    }
    co_return text;
}

} // namespace mofan
