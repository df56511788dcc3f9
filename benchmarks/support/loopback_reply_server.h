#pragma once
// A small HTTP server on a loopback port for the benchmarks that read the
// server's replies through the app's own client: every request, once its
// head and body have arrived, is answered with the whole HTTP response that
// `answer` makes of it, and the connection is closed.
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <utility>

namespace mofan::bench {

class LoopbackReplyServer {
public:
    // The request as received (head and body) to the response to send.
    using Answer = std::function<QByteArray(const QByteArray& request)>;

    explicit LoopbackReplyServer(Answer answer) : answer_(std::move(answer))
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                auto received = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                    *received += socket->readAll();
                    if (!isComplete(*received))
                        return;
                    const QByteArray request = std::exchange(*received, QByteArray());
                    socket->write(answer_(request));
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

    // A 200 reply of an event stream sent as one HTTP chunk per block (each
    // block of the body ends in a blank line).
    static QByteArray eventStreamReply(const QByteArray& body)
    {
        QByteArray out = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nTransfer-Encoding: chunked\r\n"
                         "Connection: close\r\n\r\n";
        qsizetype at = 0;
        while (at < body.size()) {
            const qsizetype end = body.indexOf("\n\n", at) + 2;
            out += QByteArray::number(end - at, 16) + "\r\n" + body.mid(at, end - at) + "\r\n";
            at = end;
        }
        return out + "0\r\n\r\n";
    }

    // A 200 reply of a JSON body.
    static QByteArray jsonReply(const QByteArray& body)
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    // The head and as much body as its Content-Length announces.
    static bool isComplete(const QByteArray& received)
    {
        const qsizetype headEnd = received.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        const qsizetype lengthAt = received.toLower().indexOf("content-length:");
        const qsizetype length =
            lengthAt < 0 ? 0
                         : received.mid(lengthAt + 15, received.indexOf("\r\n", lengthAt) - lengthAt - 15).trimmed().toLongLong();
        return received.size() >= headEnd + 4 + length;
    }

    Answer answer_;
    QTcpServer server_;
};

} // namespace mofan::bench
