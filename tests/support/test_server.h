#pragma once
// Loopback HTTP server for tests. It listens on 127.0.0.1 with a port chosen by
// the system, answers from its own thread with replies the test scripted per
// method and path, and records every request it receives so the test can check
// what the client sent.
//
//   TestServer server;
//   server.replyJson("POST", "/api/v1/get-user", {{"code", 0}, {"data", ...}});
//   client.setBaseUrl(server.baseUrl());
//   ... run the client ...
//   EXPECT_EQ(server.lastRequest().header("Authorization"), "Bearer t");
//
// Paths match exactly (without the query); a scripted path ending in '*'
// matches every path starting with what comes before it. The method "*"
// matches any method. Unscripted requests get 404 with an empty body.
#include <QString>
#include <QUrl>

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/json.h"

namespace mofan::test {

// One part of a multipart/form-data body; contentType is "" when the part
// has none.
struct RecordedPart {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string content;
};

struct RecordedRequest {
    std::string method;
    std::string path;   // decoded, without the query
    std::string target; // as sent on the request line, with the query
    std::multimap<std::string, std::string> query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The parts of a multipart/form-data body, by field name (its body is then
    // empty).
    std::vector<RecordedPart> parts;

    // Case-insensitive; "" when absent.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
    // First value of a query parameter; "" when absent.
    std::string param(const std::string& name) const;
    bool hasParam(const std::string& name) const;
    // The body read as JSON; throws when it is not JSON.
    Json json() const;
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;

    static Reply json(const Json& value, int status = 200);
    static Reply text(std::string body, int status = 200, std::string contentType = "text/plain; charset=utf-8");
    static Reply empty(int status);
    Reply& withHeader(std::string name, std::string value);
};

// A reply body that the test writes piece by piece while the client is reading.
// Each push goes out as its own HTTP chunk; close() ends the body normally,
// abort() drops the connection without ending it (a Qt client may see that as
// an error or as a normal end of the body). Thread-safe; push and close may
// come before the client has connected.
class ChunkStream {
public:
    ChunkStream();
    void push(std::string chunk);
    void close();
    void abort();
    // True once the server has started sending this stream's reply.
    bool started() const;
    // Number of pushed chunks the server has written to the socket.
    std::size_t sentCount() const;
    // True once writing a chunk failed: the client had closed the connection.
    bool writeFailed() const;

private:
    friend class TestServer;
    struct State;
    std::shared_ptr<State> state_;
};

class TestServer {
public:
    using Handler = std::function<Reply(const RecordedRequest&)>;

    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;
    // baseUrl() + path
    QUrl url(const QString& path) const;

    // Replaces an earlier script for the same method and path. A request is
    // answered by the script in place when it was recorded.
    void reply(const std::string& method, const std::string& path, Reply reply);
    void replyJson(const std::string& method, const std::string& path, const Json& body, int status = 200);
    // Called on the server thread for every matching request.
    void handle(const std::string& method, const std::string& path, Handler handler);
    // The body is sent as the given chunks, one HTTP chunk each, with `gap`
    // between them so a reader usually sees them one by one.
    void streamChunks(const std::string& method, const std::string& path, std::vector<std::string> chunks,
                      std::string contentType = "text/event-stream",
                      std::chrono::milliseconds gap = std::chrono::milliseconds(10), int status = 200);
    // The body is whatever the test pushes into the returned stream later;
    // every request to the path reads from the same stream.
    std::shared_ptr<ChunkStream> openStream(const std::string& method, const std::string& path,
                                            std::string contentType = "text/event-stream", int status = 200,
                                            std::vector<std::pair<std::string, std::string>> headers = {});
    // A reply that announces `declaredLength` bytes of body, sends only `body`
    // and then drops the connection: a download cut off midway.
    void replyCutOff(const std::string& method, const std::string& path, std::string body,
                     std::size_t declaredLength, std::string contentType = "application/octet-stream");
    void forget(const std::string& method, const std::string& path);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;
    std::size_t requestCount() const;
    std::size_t requestCount(const std::string& path) const;
    // The most recent request; fails the current test and returns an empty one when there is none.
    RecordedRequest lastRequest() const;
    void clearRequests();

    // Runs the Qt event loop until at least n requests arrived (in total, or to
    // `path`) or the timeout passed. Returns whether they arrived.
    bool waitForRequests(std::size_t n, int timeoutMs = 5000) const;
    bool waitForRequestsTo(const std::string& path, std::size_t n, int timeoutMs = 5000) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

// "http://127.0.0.1:<port>" of a port nobody listens on: requests to it are refused.
QString refusedBaseUrl();

} // namespace mofan::test
