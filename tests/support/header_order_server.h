#pragma once
// A loopback HTTP listener that keeps each request's header lines exactly as
// they arrived: names in their case and in sending order (TestServer's
// recorded headers come from a map sorted by name). It answers every request
// with 200 and the body set for its path ("{}" unless set), then closes the
// connection. Runs on the test's event loop.
//
//   test::HeaderOrderServer server;
//   ... send a request to server.baseUrl() + "/path" ...
//   ASSERT_TRUE(server.waitForRequests(1));
//   server.requests()[0].headers  // [("Accept", "..."), ("Cookie", "...")...]
#include "support/async.h"
#include "support/test_server.h"

#include <QHostAddress>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace mofan::test {

class HeaderOrderServer {
public:
    HeaderOrderServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket);
        });
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    void setBody(const std::string& path, std::string body) { bodies_[path] = std::move(body); }
    const std::vector<RecordedRequest>& requests() const { return requests_; }
    bool waitForRequests(std::size_t n) { return pumpUntil([&] { return requests_.size() >= n; }); }

private:
    void serve(QTcpSocket* socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            RecordedRequest request;
            const QList<QByteArray> lines = buffer->left(headEnd).split('\n');
            qsizetype contentLength = 0;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
                if (i == 0) {
                    const QList<QByteArray> parts = line.split(' ');
                    request.method = parts.value(0).toStdString();
                    request.target = parts.value(1).toStdString();
                    request.path = request.target.substr(0, request.target.find('?'));
                    continue;
                }
                const qsizetype colon = line.indexOf(':');
                if (colon < 0)
                    continue;
                const QByteArray name = line.left(colon);
                const QByteArray value = line.mid(colon + 1).trimmed();
                if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                    contentLength = value.toLongLong();
                request.headers.emplace_back(name.toStdString(), value.toStdString());
            }
            if (buffer->size() < headEnd + 4 + contentLength)
                return;
            request.body = buffer->mid(headEnd + 4, contentLength).toStdString();
            requests_.push_back(request);
            buffer->clear();
            const std::string body = bodies_.count(request.path) ? bodies_[request.path] : std::string("{}");
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            socket->write(reply.data(), qint64(reply.size()));
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer server_;
    std::map<std::string, std::string> bodies_;
    std::vector<RecordedRequest> requests_;
};

} // namespace mofan::test
