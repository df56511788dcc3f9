#pragma once
// One POST whose reply is read as a stream of blocks (see StreamBlockSplitter).
// Nothing is sent until the generator is first awaited. Destroying the
// generator aborts the request. By default a status other than 200, a
// transport error or bytes that are not UTF-8 end the stream after one debug
// log line: the reader never sees an error, only a shorter stream. A reader
// that must tell a failed run from a finished one asks for the failure to be
// raised instead (StreamedPostOptions).
#include <QByteArray>
#include <QNetworkRequest>
#include <QPointer>
#include <QString>

#include <qcoro/qcoroasyncgenerator.h>

#include <memory>
#include <stdexcept>

class QNetworkReply;

namespace mofan {

// A streamed request that failed: "Failed to load data" for a status other
// than 200, the transport's own text when no reply came or it broke off, the
// decoder's text for bytes that are not UTF-8.
class StreamedPostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Ends a streamed POST from outside, also while it waits for the next block:
// the request is aborted (or never sent) and the stream ends quietly after the
// blocks already handed out. One handle serves one request.
class StreamCancel {
public:
    StreamCancel();
    ~StreamCancel();
    StreamCancel(const StreamCancel&) = delete;
    StreamCancel& operator=(const StreamCancel&) = delete;

    // The abort itself happens from the event loop, so a reader may cancel
    // from inside its own handling of a block.
    void cancel();
    bool isCancelled() const { return cancelled_; }

    // For streamedPost: the reply being read.
    void attach(QNetworkReply* reply);

private:
    bool cancelled_ = false;
    QPointer<QNetworkReply> reply_;
};

struct StreamedPostOptions {
    // A failed request ends the stream with a StreamedPostError instead of
    // quietly (the debug line is still written).
    bool raiseFailures = false;
    // Cancels the request from outside; none when not given.
    std::shared_ptr<StreamCancel> cancel;
};

QCoro::AsyncGenerator<QString> streamedPost(QNetworkRequest request, QByteArray body,
                                            StreamedPostOptions options = {});

} // namespace mofan
