// The HTTP part of a reply, and whether its body arrived whole.
#include "core/api/receive_http_reply.h"

#include "core/api/network_access.h"
#include "support/async.h"
#include "support/test_server.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace mofan;
using mofan::test::Reply;
using mofan::test::runTask;
using mofan::test::TestServer;

namespace {

HttpReply fetchHttpReply(const QUrl& url, bool head = false)
{
    QNetworkAccessManager& manager = NetworkAccess::manager();
    const QNetworkRequest request = NetworkAccess::credentialFreeRequest(url);
    return runTask(receiveHttpReply(head ? manager.head(request) : manager.get(request)));
}

// "abc" as a zlib stream, which is longer than the text it holds.
std::string deflatedAbc()
{
    const QByteArray packed = qCompress(QByteArrayLiteral("abc"));
    return packed.mid(4).toStdString(); // qCompress puts the length first
}

// Answers each connection at once, before its request is read, with headers
// announcing 100 bytes and 4 of them, and closes a moment after the request
// came in. Qt reads an answer that is already waiting when it has written its
// request without counting its channel as reading; the close then often ends
// the reply with no error, as a loaded machine's fast server also makes it.
class EarlyCutOffServer {
public:
    EarlyCutOffServer()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nContent-Length: 100\r\n"
                              "Connection: close\r\n\r\nhalf");
                auto request = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, request] {
                    const bool ended = request->contains("\r\n\r\n");
                    request->append(socket->readAll());
                    if (!ended && request->contains("\r\n\r\n"))
                        QTimer::singleShot(20, socket, [socket] { socket->disconnectFromHost(); });
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/cut.pdf").arg(server_.serverPort())); }

private:
    QTcpServer server_;
};

} // namespace

TEST(ReceiveHttpReply, ABodyIsWholeWhenItHasTheAnnouncedLength)
{
    TestServer server;
    server.reply("GET", "/whole.pdf", Reply::text("whole", 200, "application/pdf"));
    server.replyCutOff("GET", "/cut.pdf", "half", 100, "application/pdf");
    server.reply("GET", "/gone", Reply::text("gone", 404));
    server.reply("GET", "/empty", Reply::empty(204));
    server.reply("GET", "/packed",
                 Reply::text(deflatedAbc(), 200, "application/octet-stream").withHeader("Content-Encoding", "deflate"));
    const struct {
        const char* name;
        const char* path;
        bool head;
        int status;
        QByteArray body;
        bool complete;
    } cases[] = {
        {"whole body", "/whole.pdf", false, 200, "whole", true},
        {"cut off after 4 of 100 bytes", "/cut.pdf", false, 200, "half", false},
        {"an error status with its whole body", "/gone", false, 404, "gone", true},
        {"no content", "/empty", false, 204, "", true},
        {"HEAD announces a body it does not carry", "/whole.pdf", true, 200, "", true},
        {"a body Qt unpacked is longer or shorter than what was sent", "/packed", false, 200, "abc", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpReply reply = fetchHttpReply(server.url(QString::fromUtf8(c.path)), c.head);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.body, c.body);
        EXPECT_EQ(reply.complete, c.complete);
    }
}

TEST(ReceiveHttpReply, ACutOffBodyQtEndsWithoutAnErrorIsStillCutOff)
{
    EarlyCutOffServer server;
    int unreported = 0; // replies Qt finished without a network error
    const QMetaObject::Connection seen = QObject::connect(
        &NetworkAccess::manager(), &QNetworkAccessManager::finished,
        [&unreported](QNetworkReply* reply) { unreported += reply->error() == QNetworkReply::NoError; });
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const HttpReply reply = fetchHttpReply(server.url());
        EXPECT_EQ(reply.status, 200);
        EXPECT_FALSE(reply.complete) << reply.body.toStdString();
    }
    QObject::disconnect(seen);
    RecordProperty("finished without an error", unreported);
}
