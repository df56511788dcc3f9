/*
 * Runs an HTTP server on a loopback port inside the test process and answers from a table of
 * scripts. Each request is copied into a record, matched to a script and stored under one mutex,
 * then answered outside it. Scripts that send fixed replies, call handlers or feed streams are all
 * stored as the same kind of callable, so matching does not depend on the reply type. The test
 * thread changes the table and reads the records through the same mutex. Streams have a separate
 * lock and share with the server only the flag that tells them it is stopping.
 */
#include "support/test_server.h"

#include "support/async.h"

#include <httplib.h>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <stdexcept>
#include <thread>

namespace mofan::test {

namespace {

bool sameText(const std::string& a, const std::string& b)
{
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has. The casts matter too: std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Entries httplib adds to the request headers itself.
bool isConnectionInfo(const std::string& name)
{
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

} // namespace

// ---- RecordedRequest ----

std::string RecordedRequest::header(const std::string& name) const
{
    for (const auto& [k, v] : headers)
        if (sameText(k, name))
            return v;
    return {};
}

// Tells a header sent with an empty value from one that is absent, as header() returns "" for
// both.
bool RecordedRequest::hasHeader(const std::string& name) const
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return sameText(h.first, name); });
}

std::string RecordedRequest::param(const std::string& name) const
{
    auto it = query.find(name);
    return it == query.end() ? std::string() : it->second;
}

// Needed beside param() for the same reason: "?q=" and no q at all both read as "".
bool RecordedRequest::hasParam(const std::string& name) const { return query.count(name) > 0; }

Json RecordedRequest::json() const { return Json::parse(body); }

// ---- Reply ----

Reply Reply::json(const Json& value, int status)
{
    Reply r;
    r.status = status;
    r.body = value.dump();
    return r;
}

Reply Reply::text(std::string body, int status, std::string contentType)
{
    Reply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

// Replaces the default JSON content type, since an empty body is not valid JSON.
Reply Reply::empty(int status)
{
    Reply r;
    r.status = status;
    r.contentType = "text/plain";
    return r;
}

// Appends without looking for the name, so a header can be given twice. The returned reference is
// to this reply: when chained on a temporary, copy the result within the same expression.
Reply& Reply::withHeader(std::string name, std::string value)
{
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

// ---- ChunkStream ----

struct ChunkStream::State {
    // Guards all the fields below. The test thread and the server threads both hold this state
    // through a shared_ptr, so it outlives whichever side lets go first.
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> pending;
    bool closed = false;
    bool aborted = false;
    bool started = false;
    bool writeFailed = false;
    // Counts chunks whose write succeeded; empty ones are skipped and not counted.
    std::size_t sent = 0;
};

ChunkStream::ChunkStream() : state_(std::make_shared<State>()) {}

void ChunkStream::push(std::string chunk)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->pending.push_back(std::move(chunk));
    }
    // Notified after the lock is released, so the woken server thread does not run straight into a
    // held mutex.
    state_->changed.notify_all();
}

void ChunkStream::close()
{
    {
        std::lock_guard lock(state_->mutex);
        // Chunks already queued still go out, because the sender empties the queue before it looks
        // at this flag.
        state_->closed = true;
    }
    state_->changed.notify_all();
}

void ChunkStream::abort()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->aborted = true;
    }
    state_->changed.notify_all();
}

bool ChunkStream::started() const
{
    std::lock_guard lock(state_->mutex);
    return state_->started;
}

std::size_t ChunkStream::sentCount() const
{
    std::lock_guard lock(state_->mutex);
    return state_->sent;
}

bool ChunkStream::writeFailed() const
{
    std::lock_guard lock(state_->mutex);
    return state_->writeFailed;
}

// ---- TestServer ----

namespace {
using Responder = std::function<void(const RecordedRequest&, httplib::Response&)>;

struct Script {
    std::string method;
    std::string path;
    Responder respond;
};
} // namespace

struct TestServer::Impl {
    httplib::Server server;
    std::thread thread;
    // Set by the destructor and read by streaming replies, which would otherwise keep a server
    // thread busy while the server shuts down.
    std::atomic<bool> stopping{false};

    // Guards scripts and recorded, which the test thread and the server threads both use.
    mutable std::mutex mutex;
    std::vector<Script> scripts;
    std::vector<RecordedRequest> recorded;

    void setScript(const std::string& method, const std::string& path, Responder respond)
    {
        std::lock_guard lock(mutex);
        auto it = std::find_if(scripts.begin(), scripts.end(),
                               [&](const Script& s) { return s.method == method && s.path == path; });
        if (it != scripts.end())
            it->respond = std::move(respond);
        else
            scripts.push_back(Script{method, path, std::move(respond)});
    }

    // Exact path before prefix patterns (longest prefix first); a script for
    // the request's own method before one for any method. The caller holds
    // the mutex.
    std::optional<Responder> find(const std::string& method, const std::string& path) const
    {
        const Script* best = nullptr;
        int bestScore = -1;
        for (const auto& s : scripts) {
            // A GET script also answers HEAD, so a test need not script both.
            const bool methodMatches = s.method == "*" || s.method == method || (method == "HEAD" && s.method == "GET");
            if (!methodMatches)
                continue;
            int score;
            if (s.path == path) {
                // Far above what a prefix of realistic length can score, so an exact path wins
                // even when its script is for any method.
                score = 1 << 20;
            } else if (!s.path.empty() && s.path.back() == '*'
                       && path.compare(0, s.path.size() - 1, s.path, 0, s.path.size() - 1) == 0) {
                score = static_cast<int>(s.path.size()) << 1;
            } else {
                continue;
            }
            if (s.method != "*")
                score += 1;
            if (score > bestScore) {
                bestScore = score;
                best = &s;
            }
        }
        if (!best)
            return std::nullopt;
        // Returns a copy, so the caller can run it after releasing the mutex even if the test
        // replaces or forgets the script meanwhile.
        return best->respond;
    }

    // Runs on a server thread. The request is recorded before its reply is written, so a test that
    // waits for the request may continue while the client is still without an answer.
    void serve(const httplib::Request& req, httplib::Response& res)
    {
        RecordedRequest rec;
        rec.method = req.method;
        rec.path = req.path;
        rec.target = req.target;
        rec.body = req.body;
        for (const auto& [name, part] : req.files)
            rec.parts.push_back(RecordedPart{part.name, part.filename, part.content_type, part.content});
        for (const auto& [k, v] : req.params)
            rec.query.emplace(k, v);
        for (const auto& [k, v] : req.headers)
            if (!isConnectionInfo(k))
                rec.headers.emplace_back(k, v);
        // The reply is chosen as the request is recorded: a test that saw the
        // request and scripts the next reply does not change this one's.
        std::optional<Responder> respond;
        {
            std::lock_guard lock(mutex);
            respond = find(rec.method, rec.path);
            recorded.push_back(rec);
        }
        // Replies go out uncompressed, so streamed chunks reach the client as
        // written. The request object is httplib's own non-const local.
        const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");

        if (!respond) {
            res.status = 404;
            return;
        }
        // The mutex is free here, so a handler may call the server's own methods, such as
        // requests() or reply(), without deadlock. A handler that throws fails the test and gives
        // the client a 500.
        try {
            (*respond)(rec, res);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "test server handler for " << rec.method << " " << rec.path << " threw: " << e.what();
            res.status = 500;
            res.set_content(e.what(), "text/plain");
        }
    }
};

namespace {

void applyReply(const Reply& reply, httplib::Response& res)
{
    res.status = reply.status;
    for (const auto& [k, v] : reply.headers)
        res.set_header(k, v);
    res.set_content(reply.body, reply.contentType);
}

} // namespace

TestServer::TestServer() : impl_(std::make_unique<Impl>())
{
    auto& server = impl_->server;
    // One request per connection: the server then never waits on idle
    // keep-alive connections when it stops.
    server.set_keep_alive_max_count(1);
    server.set_keep_alive_timeout(1);
    // The raw pointer stays valid because the destructor joins the thread before impl_ is
    // destroyed. The same handler serves all the methods and paths, leaving the choice of reply to
    // the script table.
    auto handler = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) { impl->serve(req, res); };
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Patch(".*", handler);
    server.Delete(".*", handler);
    server.Options(".*", handler);

    port_ = server.bind_to_any_port("127.0.0.1");
    // Thrown before the thread is started, so there is nothing to join.
    if (port_ <= 0)
        throw std::runtime_error("test server could not bind a loopback port");
    impl_->thread = std::thread([impl = impl_.get()] { impl->server.listen_after_bind(); });
    // stop() only works once the accept loop runs.
    while (!server.is_running())
        std::this_thread::yield();
}

TestServer::~TestServer()
{
    // Must come before stop() and join(): a streaming reply waiting for chunks leaves its loop
    // only when it sees this flag, and the join waits for replies in progress.
    impl_->stopping = true;
    impl_->server.stop();
    if (impl_->thread.joinable())
        impl_->thread.join();
}

QString TestServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

QUrl TestServer::url(const QString& path) const { return QUrl(baseUrl() + path); }

void TestServer::reply(const std::string& method, const std::string& path, Reply reply)
{
    impl_->setScript(method, path, [reply = std::move(reply)](const RecordedRequest&, httplib::Response& res) {
        applyReply(reply, res);
    });
}

void TestServer::replyJson(const std::string& method, const std::string& path, const Json& body, int status)
{
    reply(method, path, Reply::json(body, status));
}

void TestServer::handle(const std::string& method, const std::string& path, Handler handler)
{
    impl_->setScript(method, path, [handler = std::move(handler)](const RecordedRequest& req, httplib::Response& res) {
        applyReply(handler(req), res);
    });
}

void TestServer::replyCutOff(const std::string& method, const std::string& path, std::string body,
                             std::size_t declaredLength, std::string contentType)
{
    impl_->setScript(method, path, [body = std::move(body), declaredLength, contentType](const RecordedRequest&,
                                                                                       httplib::Response& res) {
        res.status = 200;
        res.set_content_provider(declaredLength, contentType,
                                 [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset == 0)
                                         sink.write(body.data(), body.size());
                                     // Returning false makes httplib give up on the body and close
                                     // the connection, so the client sees fewer bytes than the
                                     // Content-Length promised.
                                     return false; // ends the connection short of the announced length
                                 });
    });
}

// Each provider call sends at most one chunk. With {"a", "", "b"}, the first call sends "a", the
// second skips the empty entry, waits for the gap and sends "b", and the third finds index 3 at
// the end and finishes the body.
void TestServer::streamChunks(const std::string& method, const std::string& path, std::vector<std::string> chunks,
                              std::string contentType, std::chrono::milliseconds gap, int status)
{
    auto shared = std::make_shared<const std::vector<std::string>>(std::move(chunks));
    impl_->setScript(method, path, [shared, contentType, gap, status, impl = impl_.get()](const RecordedRequest&,
                                                                                       httplib::Response& res) {
        res.status = status;
        // Created per request, so each client gets the whole list from the start, while the chunks
        // themselves are shared.
        auto next = std::make_shared<std::size_t>(0);
        res.set_chunked_content_provider(contentType, [shared, gap, next, impl](std::size_t, httplib::DataSink& sink) {
            const auto& all = *shared;
            // A zero-length chunk marks the end of a chunked body, so an empty entry must not be
            // written.
            while (*next < all.size() && all[*next].empty())
                ++*next;
            if (*next >= all.size()) {
                sink.done();
                return true;
            }
            if (*next > 0 && gap.count() > 0) {
                std::this_thread::sleep_for(gap);
                // Checked after the sleep, so shutdown is delayed by one gap at most and not by
                // the rest of the list.
                if (impl->stopping)
                    return false;
            }
            const auto& chunk = all[(*next)++];
            return sink.write(chunk.data(), chunk.size());
        });
    });
}

std::shared_ptr<ChunkStream> TestServer::openStream(const std::string& method, const std::string& path,
                                                    std::string contentType, int status,
                                                    std::vector<std::pair<std::string, std::string>> headers)
{
    auto stream = std::make_shared<ChunkStream>();
    // The script holds the state, not the ChunkStream, so the test may drop its handle while a
    // reply is running. Two clients on this path draw from one queue, and each chunk reaches just
    // one of them.
    auto state = stream->state_;
    impl_->setScript(method, path, [state, contentType, status, headers, impl = impl_.get()](const RecordedRequest&,
                                                                                          httplib::Response& res) {
        res.status = status;
        for (const auto& [k, v] : headers)
            res.set_header(k, v);
        res.set_chunked_content_provider(contentType, [state, impl](std::size_t, httplib::DataSink& sink) {
            std::unique_lock lock(state->mutex);
            state->started = true;
            while (state->pending.empty() && !state->closed && !state->aborted) {
                if (impl->stopping)
                    return false;
                // The destructor does not signal this condition, so the wait is cut into 20 ms
                // steps to notice stopping. A push, close or abort wakes it at once.
                state->changed.wait_for(lock, std::chrono::milliseconds(20));
            }
            // Tested before the queue is emptied: chunks still waiting when the abort is seen here
            // are dropped.
            if (state->aborted)
                return false;
            while (!state->pending.empty()) {
                std::string chunk = std::move(state->pending.front());
                state->pending.pop_front();
                if (chunk.empty())
                    continue;
                // The lock is released for the socket write, which can block on a slow client;
                // push() and sentCount() stay usable meanwhile. The chunk was moved out of the
                // queue beforehand, so no other reader can take it.
                lock.unlock();
                const bool ok = sink.write(chunk.data(), chunk.size());
                lock.lock();
                if (!ok) {
                    state->writeFailed = true;
                    return false;
                }
                ++state->sent;
            }
            // Reached with an empty queue, so the body ends after the last pushed chunk. If the
            // stream is still open, returning true makes httplib call again for more.
            if (state->closed)
                sink.done();
            return true;
        });
    });
    return stream;
}

void TestServer::forget(const std::string& method, const std::string& path)
{
    std::lock_guard lock(impl_->mutex);
    // Removes the script with exactly this method and path text. A broader pattern that also
    // matches can answer from then on; otherwise the path gives 404.
    std::erase_if(impl_->scripts, [&](const Script& s) { return s.method == method && s.path == path; });
}

std::vector<RecordedRequest> TestServer::requests() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->recorded;
}

// The path is compared literally, so a '*' pattern does not work here as it does for scripts.
std::vector<RecordedRequest> TestServer::requestsTo(const std::string& path) const
{
    std::lock_guard lock(impl_->mutex);
    std::vector<RecordedRequest> out;
    for (const auto& r : impl_->recorded)
        if (r.path == path)
            out.push_back(r);
    return out;
}

std::size_t TestServer::requestCount() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->recorded.size();
}

std::size_t TestServer::requestCount(const std::string& path) const
{
    std::lock_guard lock(impl_->mutex);
    return static_cast<std::size_t>(std::count_if(impl_->recorded.begin(), impl_->recorded.end(),
                                                  [&](const RecordedRequest& r) { return r.path == path; }));
}

RecordedRequest TestServer::lastRequest() const
{
    std::lock_guard lock(impl_->mutex);
    if (impl_->recorded.empty()) {
        // A non-fatal failure: the test goes on with an empty request, so later checks on it may
        // fail as well.
        ADD_FAILURE() << "the test server has received no request";
        return {};
    }
    return impl_->recorded.back();
}

// Forgets the requests but keeps the scripts, so a test can count afresh from here.
void TestServer::clearRequests()
{
    std::lock_guard lock(impl_->mutex);
    impl_->recorded.clear();
}

bool TestServer::waitForRequests(std::size_t n, int timeoutMs) const
{
    // The mutex is taken only inside each count, so the server thread can record requests between
    // two checks.
    return pumpUntil([&] { return requestCount() >= n; }, timeoutMs);
}

bool TestServer::waitForRequestsTo(const std::string& path, std::size_t n, int timeoutMs) const
{
    return pumpUntil([&] { return requestCount(path) >= n; }, timeoutMs);
}

QString refusedBaseUrl()
{
    // A port just given up by a listener is free and, on loopback, refuses.
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
    // Read before close(), since a QTcpServer that is not listening reports port 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

} // namespace mofan::test
