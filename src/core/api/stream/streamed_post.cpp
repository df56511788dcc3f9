/*
 * Posts a request and yields the reply's text blocks as they arrive. Each turn of the loop looks
 * at cancellation, then at the HTTP status until it is known, then feeds the available bytes to
 * the splitter; with nothing to read it waits in ReplyActivity for a signal of the reply. The
 * generator owns the reply, while StreamCancel is only attached to it, to abort it from outside.
 */
#include "core/api/stream/streamed_post.h"

#include "core/api/network_access.h"
#include "core/api/stream/stream_block_splitter.h"
#include "core/logging/log.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringList>
#include <QTimer>

#include <array>
#include <coroutine>
#include <memory>

namespace mofan {

namespace {

// Leaving the generator early aborts the transfer. The deletion is deferred because the coroutine
// may be running inside one of the reply's own signals.
struct AbortReply {
    void operator()(QNetworkReply* reply) const
    {
        if (!reply->isFinished())
            reply->abort();
        reply->deleteLater();
    }
};
using ReplyHandle = std::unique_ptr<QNetworkReply, AbortReply>;

// Waits until the reply has news: its head, data, an error or its end.
class ReplyActivity {
public:
    explicit ReplyActivity(QNetworkReply* reply) : reply_(reply) {}
    ReplyActivity(const ReplyActivity&) = delete;
    ReplyActivity& operator=(const ReplyActivity&) = delete;
    ~ReplyActivity() { disconnect(); }

    // Buffered data or a finished reply may bring no further signal, so waiting then could last
    // forever.
    bool await_ready() const { return reply_->bytesAvailable() > 0 || reply_->isFinished(); }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        auto wake = [this, waiting] {
            // Disconnected before resuming: the coroutine must be resumed once, though several of
            // the four signals may fire, and resuming ends this awaiter's life.
            disconnect();
            waiting.resume();
        };
        connections_ = {
            QObject::connect(reply_, &QNetworkReply::metaDataChanged, reply_, wake),
            QObject::connect(reply_, &QNetworkReply::readyRead, reply_, wake),
            QObject::connect(reply_, &QNetworkReply::errorOccurred, reply_, wake),
            QObject::connect(reply_, &QNetworkReply::finished, reply_, wake),
        };
    }

    void await_resume() const {}

private:
    void disconnect()
    {
        for (auto& c : connections_)
            QObject::disconnect(c);
    }

    QNetworkReply* reply_;
    std::array<QMetaObject::Connection, 4> connections_;
};

std::optional<int> statusOf(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return std::nullopt;
    return status.toInt();
}

} // namespace

StreamCancel::StreamCancel() = default;
StreamCancel::~StreamCancel() = default;

void StreamCancel::cancel()
{
    if (cancelled_)
        return;
    cancelled_ = true;
    // abort() emits signals that would resume a waiting generator inside cancel(); the zero timer
    // leaves that to the event loop.
    if (QNetworkReply* reply = reply_.data()) {
        // The reply is the context: when it is gone first, nothing runs.
        QTimer::singleShot(0, reply, [reply] {
            if (!reply->isFinished())
                reply->abort();
        });
    }
}

void StreamCancel::attach(QNetworkReply* reply)
{
    reply_ = reply;
}

// Taken by value, the parameters live in the coroutine frame across suspensions, and the lambda
// below refers to that copy of options.
QCoro::AsyncGenerator<QString> streamedPost(QNetworkRequest request, QByteArray body, StreamedPostOptions options)
{
    const auto cancelled = [&options] { return options.cancel && options.cancel->isCancelled(); };
    if (cancelled())
        co_return;
    ReplyHandle reply(NetworkAccess::manager().post(request, body));
    if (options.cancel)
        options.cancel->attach(reply.get());
    StreamBlockSplitter splitter;
    QStringList blocks;
    bool headChecked = false;
    for (;;) {
        if (cancelled())
            co_return;
        if (!headChecked) {
            if (const auto status = statusOf(*reply)) {
                // Decided before any of the body is read, so the body of a refused request is
                // never yielded as blocks.
                if (*status != 200) {
                    logDebug(QStringLiteral("Failed to load data: HTTP status %1 from %2")
                                 .arg(*status)
                                 .arg(request.url().toString(QUrl::RemoveQuery)));
                    if (options.raiseFailures)
                        throw StreamedPostError("Failed to load data");
                    co_return;
                }
                headChecked = true;
            } else if (reply->isFinished() || reply->bytesAvailable() > 0) {
                break; // no HTTP head: the transport failed
            }
        }
        if (headChecked && reply->bytesAvailable() > 0) {
            blocks.clear();
            try {
                splitter.feed(reply->readAll(), blocks);
            } catch (const MalformedUtf8Error& e) {
                logDebug(QString::fromUtf8(e.what()));
                if (options.raiseFailures)
                    throw StreamedPostError(e.what());
                co_return;
            }
            for (QString& block : blocks) {
                co_yield block;
                // The consumer may cancel while the generator is suspended at the yield; the
                // remaining blocks of this feed are then dropped.
                if (cancelled())
                    co_return;
            }
            // Back to the top before asking for the end: more bytes may have come during the
            // yields, and a finished reply can still hold unread data.
            continue;
        }
        if (reply->isFinished())
            break;
        co_await ReplyActivity(reply.get());
    }
    // Asked before the error, since an aborted reply carries one and a cancelled run is not to be
    // reported as failed.
    if (cancelled())
        co_return;
    // Blocks completed before the break have already been yielded. Without raiseFailures the
    // generator just ends, as after a full reply.
    if (reply->error() != QNetworkReply::NoError) {
        logDebug(QStringLiteral("Streamed request failed: ") + reply->errorString());
        if (options.raiseFailures)
            throw StreamedPostError(reply->errorString().toStdString());
    }
}

} // namespace mofan
